#pragma once

namespace kit {

// An open file descriptor that is closed on every way out of a scope, so early returns cannot
// leak it. Moving hands it on.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor &operator=(FileDescriptor &&) = delete;
    ~FileDescriptor();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the kernel accepted the close; a failed close can mean
    // lost data on some file systems. Closing a closed descriptor succeeds.
    bool close();

private:
    int m_fd;
};

} // namespace kit
