#pragma once
// The command line of a tool. Every tool answers -h or --help with its usage on standard output
// and status 0; an unknown option, an option without its value or a wrong number of names gets
// the reason and the usage on standard error and status 2. An argument starting with "-" is
// always an option, never taken as a file or folder name; after "--" every argument is a name.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Path.h"

namespace tools {

constexpr int UsageStatus = 2;

struct TToolOption {
  const char* Name;         // as typed: "--width"
  bool TakesValue = false;  // the next argument is its value
};

class TToolArgs {
public:
  // usage: the tool's usage text, each line ending in "\n". minNames..maxNames: how many file or
  // folder names the tool takes besides its options.
  TToolArgs(int argc, char** argv, const char* usage, std::initializer_list<TToolOption> options, size_t minNames,
            size_t maxNames)
      : FUsage(usage), FOptions(options) {
    FTool = argc > 0 ? std::string(platform::ExtractFileName(argv[0])) : std::string("tool");
    FArgv0 = argc > 0 ? argv[0] : "";
    std::string error;
    bool help = false;
    bool namesOnly = false;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (namesOnly || arg.empty() || arg[0] != '-') {
        FNames.push_back(argv[i]);
      } else if (arg == "--") {
        namesOnly = true;
      } else if (arg == "-h" || arg == "--help") {
        help = true;
      } else if (const TToolOption* option = Find(arg); !option) {
        if (error.empty()) error = "unknown option " + std::string(arg);
      } else if (!option->TakesValue) {
        FGiven.push_back({option->Name, nullptr});
      } else if (i + 1 == argc) {
        if (error.empty()) error = std::string(arg) + " needs a value";
      } else {
        FGiven.push_back({option->Name, argv[++i]});
      }
    }
    if (error.empty() && (FNames.size() < minNames || FNames.size() > maxNames))
      error = FNames.size() < minNames ? "too few arguments" : "too many arguments";
    if (help) {
      std::fputs(FUsage, stdout);
      FDone = true;
      FStatus = 0;
    } else if (!error.empty()) {
      FStatus = Fail(error);
      FDone = true;
    }
  }

  // True when the tool must end at once with Status(): its help was asked for, or the arguments
  // are wrong and that has been reported.
  bool Done() const { return FDone; }
  int Status() const { return FStatus; }

  bool Has(std::string_view option) const {
    for (const TGiven& g : FGiven)
      if (option == g.Name) return true;
    return false;
  }
  // The value of an option that takes one, the last one given; nullptr when it is not given.
  const char* Value(std::string_view option) const {
    const char* value = nullptr;
    for (const TGiven& g : FGiven)
      if (option == g.Name) value = g.Value;
    return value;
  }
  // The file and folder names, in order.
  const std::vector<const char*>& Names() const { return FNames; }

  // Wrong arguments the tool finds itself (a bad value, options that exclude each other): prints
  // the reason and the usage on standard error and gives the status to end with.
  int Fail(const std::string& reason) const {
    std::fprintf(stderr, "%s: %s\n", FTool.c_str(), reason.c_str());
    std::fputs(FUsage, stderr);
    return UsageStatus;
  }

  // The program folder a tool works on by default: "ludra" beside the tools' own folder (the build
  // puts the tools in build/tools/ and the program in build/ludra/), whatever the current folder.
  std::string DefaultProgramDir() const {
    platform::AnsiString exe = platform::ProgramFileName();
    if (exe.empty()) exe = platform::ExpandFileName(platform::FromNativePath(FArgv0));
    return platform::Cp1251ToUtf8(platform::ExpandFileName(platform::ExtractFilePath(exe) + "../ludra"));
  }

private:
  struct TGiven {
    const char* Name;
    const char* Value;
  };

  const TToolOption* Find(std::string_view name) const {
    for (const TToolOption& option : FOptions)
      if (name == option.Name) return &option;
    return nullptr;
  }

  const char* FUsage;
  std::vector<TToolOption> FOptions;
  std::string FTool;
  const char* FArgv0 = "";
  std::vector<const char*> FNames;
  std::vector<TGiven> FGiven;
  bool FDone = false;
  int FStatus = 0;
};

// Text for a terminal, to stand between quotes: control characters, quotes and backslashes as \xNN,
// the rest converted from code page 1251 to UTF-8.
inline std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 32 || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += platform::Cp1251ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return out;
}

}  // namespace tools
