#pragma once
#include "platform/data/DataSetCore.h"
#include "platform/data/DataSetTypes.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "platform/data/Field.h"
#include "platform/data/HandlerGuard.h"

// The dataset model every data access of the programs goes through: fields (Field.h), a cursor
// over rows held in memory with the edit state machine, the row view and cached updates
// (DataSetCore.h), the data source that bound controls and grids listen to (DataSource.h) and the
// guard that detaches handlers for a scope (HandlerGuard.h). Code that needs one of them only may
// include its header alone.
