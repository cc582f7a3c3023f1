// Precompiled header shared by every test binary: the libraries' header plus the test framework.
#pragma once
#include "pch.h"
#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
