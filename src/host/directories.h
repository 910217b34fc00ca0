#pragma once
// The drive and the current directory.

#include <string>
#include <string_view>

namespace kelip {

// "C": the only drive.
std::string CurrentDrive();
// Drive C (or the empty text): the working directory with backslashes and a
// leading backslash ("\" for the root); any other drive: the empty text.
std::string CurrentDirectory(std::string_view drive = {});
// Only drive C exists: any other letter leaves the drive as it was.
void SelectDrive(std::string_view drive);
// Code 0, 2 for the empty name, or the code of the failure.
int ChangeDirectory(std::string_view directory);
// A host directory taken as it stands; whether the change was made.
bool ChangeHostDirectory(const std::string& path);
// Whether a DOS name stands for an existing directory.
bool IsDirectoryName(std::string_view dosName);

}  // namespace kelip
