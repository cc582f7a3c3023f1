#pragma once
// a loop no one names
#include "books/core/Second.h"
