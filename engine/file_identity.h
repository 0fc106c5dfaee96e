#pragma once
// Which bytes a file holds, as a stat of it tells: a file replaced, rewritten or touched gets
// another identity. A link or a rename of the file keeps it.

#include <sys/stat.h>

#include <cstdint>

namespace engine {

struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a stat (or fstat) describes.
inline FileIdentity IdentityFrom(const struct stat& st) {
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace engine
