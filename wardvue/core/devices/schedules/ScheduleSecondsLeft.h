#pragma once
// Seconds left until the end of the record period that covers the time of day, over the named
// record schedules that a device's "planrec" field lists; 0 when none covers it. Weekday,
// trigger and all-time bits play no part. The first covering period found wins.
int ScheduleSecondsLeft(const char* planrec, int nowSecondOfDay);
// The same at the present local time of day.
int ScheduleSecondsLeft(const char* planrec);

// Seconds since local midnight now.
int LocalSecondOfDay();
