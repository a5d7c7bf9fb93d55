/*
 * Builds the program's failure lines and prints them: the report functions only assemble a
 * sentence, reportError adds the prefix and newline, and printText writes its text unchanged. Both
 * printers flush at once, so nothing waits in a buffer.
 */
#include "platform/common/report.h"

#include <cstdio>

#include "platform/platform.h"

namespace platform {

void reportError(const std::string& text) {
  std::fprintf(stderr, "keldorax: %s\n", text.c_str());
  std::fflush(stderr);
}

void printText(const std::string& text, Stream to) {
  std::FILE* out = to == Stream::Error ? stderr : stdout;
  std::fputs(text.c_str(), out);
  std::fflush(out);
}

void report::fileNot(const std::string& nativePath, const char* what, const std::string& reason) {
  reportError(nativePath + " not " + what + ": " + reason);
}

void report::folderTightened(const std::string& folder, const std::string& why) {
  reportError(folder + " closed to others: " + why + "; now only you may write into it");
}

}  // namespace platform
