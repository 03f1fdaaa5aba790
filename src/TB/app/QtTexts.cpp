#include <QtGlobal>

namespace {

// Texts of Qt's own widgets that Qt's Hungarian catalogue lacks (it still has them under the
// contexts of Qt 5): the program's catalogue carries them under Qt's contexts, so that the file
// dialogs say them in Hungarian too. Nothing reads the table; lupdate collects the texts from it.
[[maybe_unused]] const char* const qtCatalogueGaps[][2] = {
    // The type of a folder, of a drive and of anything else in the file dialog's list.
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

} // namespace
