/*
 * Defines the two shared flag words, both clear at program start.
 */
#include "devices/list/ClientFlags.h"

volatile LONG g_batchFlags = 0;
volatile LONG g_noDiskSpace = 0;
