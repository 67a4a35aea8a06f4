#pragma once

#include <string>
#include <vector>

// The reference of the writers that must flush: every byte of files copied
// into target in 64 KiB reads and writes, then flushed to the disk.
void CopyIntoOneFlushed(const std::vector<std::string>& files, const std::string& target);
