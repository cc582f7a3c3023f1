#include "platform/data/HandlerGuard.h"

#include "platform/data/DataSetCore.h"

#include <QDebug>
#include <QPointer>

// ---------------------------------------------------------------------------------------------
// THandlerGuard

THandlerGuard::~THandlerGuard() {
    RestoreNow();
}

void THandlerGuard::RestoreNow() {
    // Runs while an exception may be unwinding: a failing restore step is reported, and the
    // remaining handlers are still put back.
    while (!restore_.empty()) {
        auto step = std::move(restore_.back());
        restore_.pop_back();
        try {
            step();
        } catch (const std::exception& e) {
            qWarning() << "Handler restore step failed:" << e.what();
        } catch (...) {
            qWarning() << "Handler restore step failed";
        }
    }
}

void THandlerGuard::DetachFieldEvents(TField& field, bool textHandlers) {
    Detach(field.OnChange);
    Detach(field.OnValidate);
    if (textHandlers) {
        Detach(field.OnGetText);
        Detach(field.OnSetText);
    }
}

void THandlerGuard::DetachDataSetEvents(TDataSet& ds) {
    Detach(ds.BeforeOpen);
    Detach(ds.AfterOpen);
    Detach(ds.BeforeClose);
    Detach(ds.AfterClose);
    Detach(ds.BeforeInsert);
    Detach(ds.AfterInsert);
    Detach(ds.BeforeEdit);
    Detach(ds.AfterEdit);
    Detach(ds.BeforePost);
    Detach(ds.AfterPost);
    Detach(ds.BeforeCancel);
    Detach(ds.AfterCancel);
    Detach(ds.BeforeDelete);
    Detach(ds.AfterDelete);
    Detach(ds.BeforeScroll);
    Detach(ds.AfterScroll);
    Detach(ds.OnNewRecord);
    Detach(ds.OnCalcFields);
    Detach(ds.OnUpdateError);
}

void THandlerGuard::DisableControls(TDataSet& ds) {
    ds.DisableControls();
    QPointer<TDataSet> p(&ds);
    restore_.push_back([p] {
        if (p)
            p->EnableControls();
    });
}
