#pragma once
// A start-up trace for measurements: when the environment names
// TUNELARK_TRACE=<file>, traceEvent appends one line per event:
//   "<event> <ms since process start> <CLOCK_MONOTONIC ms>"
// The first figure comes from the kernel's process start time (10 ms steps);
// the second lets a tool that started the process measure exactly.
// Without the variable it costs one cached check.

// event must be a plain word, e.g. "tray-icon-added".
void traceEvent(const char* event);
