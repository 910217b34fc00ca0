#pragma once
// The DOS result codes and attribute bits that the host file services hand
// back, and the code for a host errno value.

#include <cstddef>

namespace kelip {

namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kGeneralFailure = 31;

inline constexpr int kReadOnly = 0x01;
inline constexpr int kHidden = 0x02;
inline constexpr int kSystem = 0x04;
inline constexpr int kVolumeLabel = 0x08;
inline constexpr int kDirectory = 0x10;
inline constexpr int kArchive = 0x20;

// The longest names the services take; a longer one is cut.
inline constexpr std::size_t kNameLimit = 79;
inline constexpr std::size_t kDirectoryLimit = 66;
// The longest name a search result carries (eight, a dot, three).
inline constexpr std::size_t kFoundNameLength = 12;
}  // namespace dos

// The DOS code for a host errno value.
int DosErrorCode(int hostErrno);

}  // namespace kelip
