#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TdmData;
class TGlobalOptions;

// What a list page asks of a record editor: one call per action, on a fresh editor that is thrown
// away afterwards. Each returns whether the data changed (Add, Edit, Delete) or is ignored (View).
class ListEditor {
public:
    virtual ~ListEditor() = default;
    virtual bool AddRecord() = 0;
    virtual bool EditRecord(const QString& key) = 0;
    virtual bool ViewRecord(const QString& key) = 0;
    virtual bool DeleteRecord(const QString& key) = 0;
};

using ListEditorFactory = std::function<std::unique_ptr<ListEditor>(
    const QString& kind, TdmData& data, const TGlobalOptions& options, QWidget* parent)>;

// The editor for a record kind ("Client", ...); nullptr when there is none for that kind.
std::unique_ptr<ListEditor> CreateListEditor(const QString& kind, TdmData& data,
                                             const TGlobalOptions& options, QWidget* parent);

// Makes CreateListEditor use another factory for the guard's lifetime, then restores the previous.
class ScopedListEditorFactory {
public:
    [[nodiscard]] explicit ScopedListEditorFactory(ListEditorFactory factory);
    ~ScopedListEditorFactory();
    ScopedListEditorFactory(const ScopedListEditorFactory&) = delete;
    ScopedListEditorFactory& operator=(const ScopedListEditorFactory&) = delete;

private:
    ListEditorFactory previous_;
};
