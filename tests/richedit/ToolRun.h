#pragma once
// Runs a program of build/tools headless: "" when it succeeds, else the command that failed.
#include <cstdlib>
#include <string>

namespace richedit {

inline std::string RunTool(const std::string& tool, const std::string& arguments) {
  const std::string command =
      "LUDRA_DISPLAY=headless '" + std::string(LUDRA_BINARY_DIR) + "/tools/" + tool + "' " + arguments;
  return std::system(command.c_str()) == 0 ? "" : command + " failed";
}

}  // namespace richedit
