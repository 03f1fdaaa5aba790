#pragma once

namespace KM {
class DocumentPainter;
class PrintPreview;
}

namespace TB {

// The printed count of a stored document follows what its preview put out: a PDF file saved
// counts as it is; a copy on paper counts once the user says it came out right.
namespace PrintedCopies {

// Counts the copy that a job of the preview has just finished.
void count(const KM::PrintPreview& preview, const KM::DocumentPainter* job);
// Has the preview count every copy it prints or saves.
void follow(KM::PrintPreview* preview);

} // namespace PrintedCopies
} // namespace TB
