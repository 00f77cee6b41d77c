#pragma once

// Temporary folders, whole-file helpers and a child process that acts as an ordinary
// user, for the tests of the settings file and the key file.

#include <functional>
#include <string>
#include <vector>

namespace quindle::test {

// A fresh folder per test, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const { return NamesIn(path_); }
    static std::vector<std::string> NamesIn(const std::string& folder);

  private:
    std::string path_;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
unsigned FileMode(const std::string& path);

// How a child process ended.
enum class ChildOutcome { Passed, Failed, CannotDropPrivileges };

// Runs check in a forked child, as user and group 65534 when we are root (root ignores
// file permissions). The child passes when check returns true. Bounded to 3 s.
ChildOutcome RunAsOrdinaryUser(const std::function<bool()>& check);

// Runs check in a forked child whose files may grow to at most maxBytes, as on a
// nearly full disk.
ChildOutcome RunWithFileSizeLimit(size_t maxBytes, const std::function<bool()>& check);

}  // namespace quindle::test
