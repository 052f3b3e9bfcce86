/*
 * Takes a shared open-file-description read lock on the marker file, but only in a folder the
 * socket endpoint accepts; the open descriptor keeps the lock until destruction.
 */
#include "platform/InstanceMarker.h"

#include "platform/LocalSocketEndpoint.h"

#include <fcntl.h>
#include <unistd.h>

InstanceMarker::InstanceMarker(const std::string& folder, const std::string& productCode)
    : path_(folder + "/" + productCode + ".marker") {
    std::string why;
    // Only in the private folder the socket uses: a file nobody else can replace.
    if (folder.empty() || !LocalSocketEndpoint(folder, productCode).CheckFolder(why)) return;
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd_ < 0) return;
    // Zeroed start and length (0 meaning to the end) lock the whole file.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

InstanceMarker::~InstanceMarker() {
    if (fd_ >= 0) close(fd_);
}
