#include "clients/core/MClient.h"

#include <gtest/gtest.h>
