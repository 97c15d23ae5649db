#pragma once
// Lists of names kept in one device.db field, each name followed by ':' ("planrec",
// "alarmtime", "group"). A name belongs to the list only as a whole entry: "12" is not in
// "record0315143012:", and "night" is not in "xnight:".

// True when list holds name as one of its ':'-terminated entries. An empty name is never in it.
bool ListHasEntry(const char* list, const char* name);
