#include "kit/files/FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace kit {

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileDescriptor::~FileDescriptor()
{
    close();
}

bool FileDescriptor::close()
{
    if (m_fd < 0)
        return true;
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0;
}

} // namespace kit
