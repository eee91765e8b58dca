/*
 * Sends CreateListEditor through a replaceable factory held in a function-local static; by default
 * that factory wraps the TEditForm that CreateEditForm builds for a kind in an EditFormEditor.
 * ScopedListEditorFactory installs another factory for its lifetime and puts the previous one back
 * when destroyed, so guards that nest unwind back to the default.
 */
#include "listeditors.h"

#include "gui/editors/editform.h"
#include "gui/editors/editorfactory.h"

namespace {

// The program's record editors behind the calls a list makes.
class EditFormEditor final : public ListEditor {
public:
    explicit EditFormEditor(std::unique_ptr<TEditForm> form) : form_(std::move(form)) {}
    bool AddRecord() override { return form_->AddRecord(); }
    bool EditRecord(const QString& key) override { return form_->EditRecord(key); }
    bool ViewRecord(const QString& key) override { return form_->ViewRecord(key); }
    // The form's delete takes no key argument, so the key is stored on the form first.
    bool DeleteRecord(const QString& key) override {
        form_->DeleteKey = key;
        return form_->DeleteRecord();
    }

private:
    std::unique_ptr<TEditForm> form_;
};

std::unique_ptr<ListEditor> createDefault(const QString& kind, TdmData& data, const TGlobalOptions& options,
                                          QWidget* parent) {
    std::unique_ptr<TEditForm> form = CreateEditForm(kind, data, options, parent);
    // A kind with no edit form gives no editor rather than an empty wrapper.
    if (!form)
        return nullptr;
    return std::make_unique<EditFormEditor>(std::move(form));
}

ListEditorFactory& installed() {
    static ListEditorFactory factory = createDefault;
    return factory;
}

} // namespace

std::unique_ptr<ListEditor> CreateListEditor(const QString& kind, TdmData& data,
                                             const TGlobalOptions& options, QWidget* parent) {
    return installed()(kind, data, options, parent);
}

ScopedListEditorFactory::ScopedListEditorFactory(ListEditorFactory factory)
    : previous_(std::move(installed())) {
    installed() = std::move(factory);
}

ScopedListEditorFactory::~ScopedListEditorFactory() {
    installed() = std::move(previous_);
}
