#pragma once
#include "contributions/core/MAccre.h"

// ACRE rates of a company whose activity started on or after 1 January 2020: one year. A row is found
// again by all the values it had when read, so that one changed meanwhile is not overwritten.
class TMdAccre_2020 : public TMdAccreBase {
    Q_OBJECT
public:
    explicit TMdAccre_2020(QObject* parent = nullptr);
};
