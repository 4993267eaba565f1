#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs `work` in a forked child process, so what it changes of the process (limits, user, exits)
// ends with it, and answers the text it gave back. A child that ends badly fails the test.
std::string InChild(const std::function<std::string()>& work);

// For a child process: no file may grow past `bytes` from here on; writes past it fail with
// EFBIG instead of ending the process, as on a full disk.
void LimitFileSize(std::size_t bytes);
