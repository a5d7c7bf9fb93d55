// Inside the platform: every line the program says about a failure goes
// through here, so they all read alike ("keldorax: ...").
#pragma once

#include <string>

namespace platform::report {

// "keldorax: <nativePath> not <what>: <reason>", what being loaded,
// written or deleted.
void fileNot(const std::string& nativePath, const char* what, const std::string& reason);
// "keldorax: <folder> closed to others: <why it was open>".
void folderTightened(const std::string& folder, const std::string& why);

}  // namespace platform::report
