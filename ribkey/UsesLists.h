#pragma once

#include "ListJob.h"

/// The command works on lists' types: requests and answers, files and writers.

namespace ribkey {
using namespace lists;
} // namespace ribkey
