#pragma once
// kx2ctl doctor: the findings of the port doctor (serial/PortDoctor.h), each with the command
// that mends it, in the command line's English.

#include <ostream>
#include <string>
#include <vector>

#include "serial/PortDoctor.h"

namespace cli {

// Prints the findings; true when nothing stands in the way. ports empty: every port found.
bool RunDoctor(const serial::DoctorEnv& env, const std::vector<std::string>& ports,
               std::ostream& out);

}  // namespace cli
