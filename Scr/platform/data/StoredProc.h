#pragma once
#include "platform/data/Query.h"

// A stored-procedure call. The name may change at run time (the parameters are read again from
// RDB$PROCEDURE_PARAMETERS at the next Prepare). Inputs and outputs are set and read by name;
// reading a parameter the procedure does not have raises. ExecProc runs EXECUTE PROCEDURE and
// fills the outputs; Open selects the rows of a selectable procedure.
class TStoredProc : public TDBDataSet {
    Q_OBJECT
public:
    explicit TStoredProc(QObject* parent = nullptr);
    ~TStoredProc() override;

    const QString& StoredProcName() const { return procName_; }
    void SetStoredProcName(const QString& name);

    TParams& Params();
    TParam& ParamByName(const QString& name) { return Params().ParamByName(name); }

    void Prepare();
    void UnPrepare();
    bool Prepared() const { return prepared_; }
    void ExecProc();

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void DatabaseChanged() override { UnPrepare(); }

private:
    QString CallText(bool select) const;

    QString procName_;
    TParams params_;
    bool prepared_ = false;
    std::unique_ptr<FbDriver::FbStatement> exec_;
    std::unique_ptr<FbDriver::FbStatement> select_;
};
