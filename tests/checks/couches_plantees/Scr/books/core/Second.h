#pragma once
#include "books/core/Premier.h"
