/*
 * Lowers only the soft file-size limit and ignores SIGXFSZ; the destructor puts back both the
 * earlier limits and the earlier handler.
 */
#include "support/FileSizeLimit.h"

#include <csignal>
#include <gtest/gtest.h>

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before_), 0);
    rlimit full = before_;
    full.rlim_cur = bytes;
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
}
