#pragma once
// How the commands show what a compilation unit said: notices as they come,
// and the failure that stopped it.

#include "base/result.h"
#include "driver/unit.h"

namespace norva::cli {

// Writes the notice's text to standard error as it is: the sink every
// command hands its unit.
void print_notice(const driver::Notice& notice);

// The failure's reports rendered against the unit's source, on standard
// error.
void print_reports(const driver::Unit& unit);

// The failure of a stopped unit as the command's error: the count of its
// compile errors ("{} compile error(s) — output not written"), its reports
// printed on standard error and counted by `reports_verdict`, or its
// message.
Error failure_error(const driver::Unit& unit);

// The one line that counts a failure's reports: "{} error(s) found" for
// parse errors, "{} type error(s) found" for the checker's findings, and
// the compile errors' line for a refused lowering.
Error reports_verdict(const driver::Failure& failure);

}  // namespace norva::cli
