/*
 * Folds host errno values into the few DOS codes the services return; several causes share one
 * code, and an unlisted value such as EIO becomes 31.
 */
#include "host/dos_codes.h"

#include <cerrno>

namespace kelip {

int DosErrorCode(int hostErrno) {
  switch (hostErrno) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case EXDEV: return dos::kAccessDenied;
    case EROFS: return dos::kWriteProtected;
    case ENXIO:
    case ENODEV: return dos::kDriveNotReady;
    default: return dos::kGeneralFailure;
  }
}

}  // namespace kelip
