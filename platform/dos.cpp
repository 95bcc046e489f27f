// Placeholder until the DOS services land.
#include "platform/dos.h"

#include <cstdlib>

namespace dos {

std::string LastComponent(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

size_t ExtensionDot(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.find('.', start);
    return dot;
}

std::string GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ProgramDirectory() {
    std::string dir = GetEnv("KLIM");
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace dos
