/*
 * Checks a path's type before opening it, then reads the stream into a string; each failure
 * returns false with the reason in problem.
 */
#include "platform/core/FileRead.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/core/Quoted.h"

namespace engine {

bool OpenRegularFile(const std::string& path, std::ifstream& in, std::string& problem) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        problem = "cannot read " + Quoted(path) + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = Quoted(path) + " is not a regular file";
        return false;
    }
    in.open(path, std::ios::binary);
    if (!in) {
        problem = "cannot read " + Quoted(path);
        return false;
    }
    return true;
}

bool ReadRegularFile(const std::string& path, std::string& text, std::string& problem) {
    std::ifstream in;
    if (!OpenRegularFile(path, in, problem)) return false;
    std::ostringstream ss;
    // An empty file makes this insertion set failbit on ss, not on in, so the call still succeeds
    // and text becomes empty.
    ss << in.rdbuf();
    if (in.bad()) {
        problem = "cannot read " + Quoted(path);
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace engine
