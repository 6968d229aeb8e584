#pragma once
// Port trouble in words a technician can act on, in the program's language (Windows-1250 text):
// why a port could not be opened, and what the port doctor finds with the command that mends it.

#include <string>

#include "serial/PortDoctor.h"

// Why a port could not be opened, in a few words: error is its errno, systemText the system's
// wording (used for reasons the program has no text of).
std::string PortFailureReason(int error, const std::string& systemText);

// The message shown when `port` could not be opened: the system's reason (error is its errno;
// systemText its own wording, used for reasons the program has no text of), then the doctor's
// findings that bear on that port, each with its fix.
std::string PortTroubleMessage(const std::string& port, int error, const std::string& systemText,
                               const serial::DoctorFindings& findings);

// The connection check: every port with what stands in its way, then the programs that grab
// serial adapters; or that nothing does.
std::string ConnectionCheckText(const serial::DoctorFindings& findings);
