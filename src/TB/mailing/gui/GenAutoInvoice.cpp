/*
 * Searches the recurring invoice definitions by the user's conditions and generates invoices from
 * them, to files, to the printer or both. The delegate writes each edited condition into the
 * search widget's properties, and conditions() turns those into what both the result list and the
 * run work from. onOnGenerate checks and asks first, then gives an AutoInvoiceGenerator its
 * callbacks for addresses, printing and progress and waits in its run. The window owns the partner
 * and pattern lists which the widgets and the generator share, so a change told during a run is
 * only noted and followed when the run is over. A typed year that was refused holds back the
 * search and the run alike.
 */
#include "TB/mailing/gui/GenAutoInvoice.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/listframework/Numbers.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/mailing/gui/AutoInvoiceWindows.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QTableWidget>
#include <utility>

namespace TB {

namespace {

// The folder the files of a run go to; empty when the user cancels.
QString askRunFolder(QWidget* parent, const QString& start)
{
    // A chooser set in Seams answers in place of the dialog, and its result is returned as it is:
    // an empty one counts as a cancel here too.
    if (const auto chooser = seam(&Seams::folder))
        return chooser(parent, start);
    QFileDialog dialog(parent, QString(), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// One copy of a generated invoice through the print dialog; the times it came out, 0 when
// nothing did. A copy that failed is told with whether the run counts it anyway (by its files).
int printCopy(QWidget* parent, const Document& invoice, int copy, bool countedByFiles)
{
    DocumentFormat format;
    format.setId(invoice.formatId());
    // The format is looked up by example: only the id is set before, and findById fills in the
    // rest, the painter among it.
    if (!documentFormats.findById(format) || !format.painter)
        return 0;
    // The painter is told the invoice by id and not given the Document.
    format.painter->setParameter(invoice.getId());
    KM::PrintPreview preview(format.painter, parent);
    preview.setDocName(invoice.printJobName(copy));
    // A print that succeeded counts as at least one copy, even when lastCopies reports 0.
    if (preview.printToDevice(true))
        return qMax(1, preview.lastCopies());
    // Without an error text nothing failed, there is just no copy to count. In the message arg()
    // applies to the translated sentence alone, so a percent sign in the printer's own text is
    // left as it is.
    if (!preview.errorText().isEmpty())
        critical(GenAutoInvoice::tr("Error"),
                 preview.errorText() + QLatin1Char(' ') +
                     (countedByFiles ? GenAutoInvoice::tr("Copy %1 of the invoice %2 was not printed; it is counted as printed, "
                                                          "as the run saves the invoice's files.")
                                     : GenAutoInvoice::tr("Copy %1 of the invoice %2 was not printed or counted."))
                         .arg(copy)
                         .arg(invoice.numberText()));
    return 0;
}

// Both the month chooser and the starting condition take their text from here. They have to agree,
// as setEditorData finds the month by its text.
QString monthName(int month) { return QLocale().monthName(month, QLocale::LongFormat); }

} // namespace

// The properties belong to the search widget and the lists to the window; the delegate writes into
// the first and reads the others, and must not outlive them.
GenAutoInvoicePropertyDelegate::GenAutoInvoicePropertyDelegate(QList<SearchWidgetProperty*>* properties, PartnerList* partners,
                                                               DocumentList* patterns)
    : properties(properties), partners(partners), patterns(patterns)
{
}

QWidget* GenAutoInvoicePropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    if (index.column() != SearchWidget::ValueColumn)
        return new QLineEdit(parent);
    switch (index.row()) {
    case GenAutoInvoiceSearchWidget::CustomerCondition:
        return customerChooser(*partners, parent);
    case GenAutoInvoiceSearchWidget::PatternCondition:
        // Patterns have no change counter: the chooser offers those stored now.
        reloadPatterns(*patterns);
        return patternChooser(*patterns, parent);
    // The range is the one conditions() holds a year to. QList::value gives a null pointer for a
    // row past the end, so the field's name is then left empty instead of at() being called out of
    // range.
    case GenAutoInvoiceSearchWidget::YearCondition: {
        auto* spin = new WholeSpinBox(parent);
        spin->setRange(1990, 2099);
        spin->setField(properties->value(index.row()) ? properties->at(index.row())->getName() : QString());
        spin->setValue(currentDateTime().date().year());
        return spin;
    }
    // The name is shown and the number from 1 to 12 is the data, which conditions() reads.
    case GenAutoInvoiceSearchWidget::MonthCondition: {
        auto* combo = new QComboBox(parent);
        for (int month = 1; month <= 12; ++month)
            combo->addItem(monthName(month), month);
        return combo;
    }
    default:
        return new QLineEdit(parent);
    }
}

void GenAutoInvoicePropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A row without a property keeps the editor as createEditor made it.
    if (index.row() < 0 || index.row() >= properties->size())
        return;
    const SearchWidgetProperty* property = properties->at(index.row());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The month is found by name, the other choosers by the id in their data. With English
        // names, "May" is at index 4 while its number is 5, so the index must not be taken for the
        // month.
        if (index.row() == GenAutoInvoiceSearchWidget::MonthCondition)
            combo->setCurrentIndex(combo->findText(property->valueText.toString()));
        else
            combo->setCurrentIndex(combo->findData(property->value));
    } else if (auto* spin = qobject_cast<WholeSpinBox*>(editor)) {
        // A value below 1990, such as the 0 of an empty condition, leaves the current year that
        // createEditor set.
        if (property->value.toInt() >= 1990)
            spin->setValue(property->value.toInt());
        // A text typed before and not taken is typed on, refused as it was.
        if (refusals.holds(index.row()))
            showTypedText(spin, refusals.typedText(index.row()));
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data().toString());
    }
}

void GenAutoInvoicePropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Rows that have no condition behind them are stored in the usual Qt way.
    if (index.row() < 0 || index.row() >= properties->size()) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    SearchWidgetProperty* property = (*properties)[index.row()];
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // value is what the search uses and valueText what the grid shows: for a customer the id
        // and the name.
        property->value = combo->currentData();
        property->valueText = combo->currentText();
        if (combo->currentIndex() >= 0) {
            QString description;
            // Only a customer has a description: postal code, city and address, joined by commas.
            // For a pattern or a month it is empty, which also clears the cell beside the value.
            if (index.row() == GenAutoInvoiceSearchWidget::CustomerCondition) {
                Partner partner;
                // Another lookup by example: the id is enough for findById to fill in the partner.
                // One not found leaves the description empty.
                partner.setId(property->value.toInt());
                if (partners->findById(partner))
                    description = partner.getPostalCode() + QStringLiteral(", ") + partner.getCity() + QStringLiteral(", ") +
                                  partner.addressText();
            }
            property->description = description;
            model->setData(index.sibling(index.row(), 2), description, Qt::EditRole);
        }
    } else if (auto* spin = qobject_cast<WholeSpinBox*>(editor)) {
        // A year that is no year leaves the condition as it was; the search and the run refuse it.
        const bool held = refusals.holds(index.row());
        // refuse() may change what is held for the row, so the state before it is read first. The
        // signal goes out when a refusal comes, stays or goes: a good year after a refused one
        // takes the message away, a good year after a good one sends nothing.
        const bool refused = refusals.refuse(spin, index.row());
        // Qt declares setModelData const, while the signal is a non-const member, hence the cast.
        if (held || refused)
            emit const_cast<GenAutoInvoicePropertyDelegate*>(this)->refusalsChanged();
        // Leaving here keeps both the property and the cell's text at the last year taken.
        if (refused)
            return;
        property->value = spin->value();
        property->valueText = spin->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        property->value = line->text();
        property->valueText = line->text();
    }
    // The cell gets the shown text, never the id; the property has been set by now, so whoever
    // reacts to the model's change reads the new condition.
    model->setData(index, property->valueText.toString(), Qt::EditRole);
}

void GenAutoInvoicePropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The text typed and not taken, as the condition holds it for the user to type on.
    if (refusals.paint(painter, option, index.row()))
        return;
    QItemDelegate::paint(painter, option, index);
}

void GenAutoInvoicePropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

GenAutoInvoiceSearchWidget::GenAutoInvoiceSearchWidget(PartnerList* partners, DocumentList* patterns, QWidget* parent,
                                                       Qt::WindowFlags flags)
    : SearchWidget(parent, flags), partners(partners), patterns(patterns)
{
    // Comes first, as the lines below tick rows of the grid and reach into properties by row.
    setupProperties();
    propertyDelegate = std::make_unique<GenAutoInvoicePropertyDelegate>(&properties, partners, patterns);
    twProperties->setItemDelegateForColumn(ValueColumn, propertyDelegate.get());
    // Year and month count from the start.
    for (int row : {YearCondition, MonthCondition})
        if (QTableWidgetItem* caption = twProperties->item(row, PropertyColumn))
            caption->setCheckState(Qt::Checked);
    // The tick is what the user sees and checked is what conditions() reads, so both are set.
    for (int row : {YearCondition, MonthCondition})
        properties[row]->checked = true;
    prepareRefusalLine(twProperties);
    // The refusal line follows the delegate's state; an empty refusal text stands for nothing
    // refused.
    connect(propertyDelegate.get(), &GenAutoInvoicePropertyDelegate::refusalsChanged, this,
            [this] { showRefusal(twProperties, propertyDelegate->refusal(), Tint::None); });
}

QString GenAutoInvoiceSearchWidget::refusal() const { return propertyDelegate->refusal(); }

// The delegate is a member and is destroyed before the base class takes the grid down, so the grid
// lets go of it first.
GenAutoInvoiceSearchWidget::~GenAutoInvoiceSearchWidget() { twProperties->setItemDelegateForColumn(ValueColumn, nullptr); }

// The order of the entries is the order of the condition rows: the rest of the class reaches them
// by index 0 to 3. This needs the base class to leave properties empty before the first is
// appended.
void GenAutoInvoiceSearchWidget::initProperties()
{
    SearchWidget::initProperties();
    const QDate today = currentDateTime().date();
    properties.append(new SearchWidgetProperty(0, QVariant(), tr("Customer"), QString(), QString(), nullptr));
    properties.append(new SearchWidgetProperty(1, QVariant(), tr("Pattern"), QString(), QString(), nullptr));
    auto* year = new SearchWidgetProperty(2, QVariant(), tr("Generate next (year)"), today.year(), QString(), nullptr);
    auto* month = new SearchWidgetProperty(3, QVariant(), tr("Generate next (month)"), today.month(), QString(), nullptr);
    // The grid shows the month's name, while the number stays the value of the condition.
    month->valueText = monthName(today.month());
    properties << year << month;
    // The value of a customer or pattern condition is an id only once one is chosen.
    properties[0]->value = QVariant();
    properties[1]->value = QVariant();
}

// Reads the grid's properties into plain values, the same for the list and the run. The by...
// flags say whether a condition counts; year and month are filled in even when theirs is off.
GenerationConditions GenAutoInvoiceSearchWidget::conditions() const
{
    GenerationConditions result;
    const auto included = [this](int row) { return row < properties.size() && properties.at(row)->checked; };
    result.byCustomer = included(CustomerCondition);
    // The id is -1 when the condition is off. Ticked with nobody chosen yet it is 0, as an empty
    // QVariant converts to 0.
    result.customerId = result.byCustomer ? properties.at(CustomerCondition)->value.toInt() : -1;
    result.byPattern = included(PatternCondition);
    result.patternId = result.byPattern ? properties.at(PatternCondition)->value.toInt() : -1;
    result.byYear = included(YearCondition);
    result.year = properties.value(YearCondition) ? properties.at(YearCondition)->value.toInt() : 0;
    result.byMonth = included(MonthCondition);
    result.month = properties.value(MonthCondition) ? properties.at(MonthCondition)->value.toInt() : 0;
    // A year or month that is not one selects nothing rather than everything.
    if (result.byYear && (result.year < 1990 || result.year > 2099))
        result.year = 1990;
    if (result.byMonth && (result.month < 1 || result.month > 12))
        result.month = 1;
    return result;
}

// A null printer brings back printCopy. The lambda reads runWritesFiles when a copy is printed and
// not when it is set, so each run's own choice of files reaches the message about a failed copy.
void GenAutoInvoice::setCopyPrinter(AutoInvoiceGenerator::CopyPrinter printer)
{
    copyPrinter = printer ? std::move(printer) : [this](QWidget* parent, const Document& invoice, int copy) {
        return printCopy(parent, invoice, copy, runWritesFiles);
    };
}

GenAutoInvoice::GenAutoInvoice(AddressFixDialog* addressDialog, QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags), addressDialog(addressDialog), content(new QWidget()),
      partners(std::make_unique<PartnerList>()), patterns(std::make_unique<DocumentList>())
{
    // Puts the print dialog in place as the way to print until another printer is set.
    setCopyPrinter(nullptr);
    setWidget(content);
    setupUi(content);
    setWindowTitle(tr("Generate Auto Documents"));
    connect(btnClose, &QPushButton::pressed, this, &QWidget::close);
    partners->loadFromDB(mainDatabase());
    // The error of this first read is not shown; the pattern chooser reads the patterns again
    // whenever it opens.
    QString ignored;
    patterns->loadByType(mainDatabase(), Document::Pattern, ignored);
    searchLayout = new QHBoxLayout(wSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(2);
    searchWidget = new GenAutoInvoiceSearchWidget(partners.get(), patterns.get(), wSearch);
    searchLayout->addWidget(searchWidget);
    connect(searchWidget, &SearchWidget::refreshResultTable, this, &GenAutoInvoice::onRefreshResultTable);
    connect(btnGenerate, &QPushButton::clicked, this, &GenAutoInvoice::onOnGenerate);
    // Files start as the settings have automatic saving, printing starts off. With both off
    // onOnGenerate refuses to begin.
    cbToFile->setChecked(settings.isDocumentAutoSaveEnabled());
    cbToPrinter->setChecked(false);
    // Without the right the window still searches and lists, but generates nothing.
    btnGenerate->setEnabled(currentUser.hasRight(QStringLiteral("Documents")));
    connect(&TableChanges::instance(), &TableChanges::changed, this, &GenAutoInvoice::followChanges);
}

void GenAutoInvoice::followChanges(const QString& table)
{
    // The list shows the definitions with their customers' names; the run finds its customers
    // in the partner list.
    if (table != AutoInvoice::table().name() && table != Partner::table().name())
        return;
    // The run lets events through and the generator works on the partner list by pointer, so
    // reading the list again now would change it under the run. onOnGenerate makes up for it
    // afterwards.
    if (running) {
        changedWhileRunning = true;
        return;
    }
    reloadChoices();
    // A year typed that is no year is said under the grid; the list waits for the user's search.
    if (searchWidget->refusal().isEmpty())
        onRefreshResultTable();
}

void GenAutoInvoice::reloadChoices()
{
    // The lists are filled again in place: the search widget and its delegate hold pointers to
    // these very objects.
    partners->loadFromDB(mainDatabase());
    reloadPatterns(*patterns);
}

GenAutoInvoice::~GenAutoInvoice()
{
    // setWidget(nullptr) only detaches the content, so it is deleted here by hand. That happens
    // before the members go, while the partner and pattern lists the search widget points to still
    // exist.
    setWidget(nullptr);
    delete content;
}

// Tells the user itself and returns true when there is a refusal, so a caller has only to stop.
bool GenAutoInvoice::refusedConditions()
{
    // A year typed that was not taken is not searched as the one shown before.
    const QString refused = searchWidget->refusal();
    if (!refused.isEmpty())
        warning(tr("Warning"), refused);
    return !refused.isEmpty();
}

void GenAutoInvoice::onRefreshResultTable()
{
    if (refusedConditions())
        return;
    QTableWidget* table = searchWidget->twResult;
    // Drawing stays off while the table is filled; each way out below this line has to turn it on
    // again, the failed search included.
    table->setUpdatesEnabled(false);
    table->clear();
    QList<GenerationRow> rows;
    QString error;
    if (!AutoInvoiceGenerator::search(mainDatabase(), searchWidget->conditions(), rows, error)) {
        table->setUpdatesEnabled(true);
        critical(tr("Error"), error);
        return;
    }
    // clear() empties the cells but keeps the rows. Without this a search that finds nothing would
    // show as many blank rows as the last one had.
    table->setRowCount(0);
    // The captions also over an empty list (the run leaves the columns in place).
    table->setColumnCount(9);
    // Nine captions for nine columns, in the order in which texts is filled below; a column added
    // to one needs its place in the other.
    searchWidget->setResultHeaderLabels({tr("Customer"), tr("Invoice pattern"), tr("Registration Id/Code"), tr("Order Id"),
                                         tr("Reference number"), tr("Frequency"), tr("Next creation"), tr("Timestamp"),
                                         tr("Username")});
    if (!rows.isEmpty()) {
        searchWidget->progressBar->setRange(0, int(rows.size()));
        searchWidget->initResultRows(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            // The next creation is shown to the month only: 1 May 2031 reads "2031. May" with
            // English names.
            const GenerationRow& row = rows.at(i);
            // A customer or pattern that no longer exists is named so: nothing is made of the row.
            const QStringList texts{row.customerGone ? AutoInvoice::goneCustomerText(row.customerId) : row.customerName,
                                    row.patternGone ? AutoInvoice::gonePatternText(row.patternId)
                                                    : row.patternNumber + QStringLiteral(" - ") + row.patternRemark,
                                    row.registrationCode,
                                    row.orderId,
                                    row.referenceNumber,
                                    periodNames.value(row.frequency),
                                    QLocale().toString(row.nextGeneration, QStringLiteral("yyyy. MMMM")),
                                    shownDateTime(row.savedAt),
                                    row.userId};
            // Either one missing marks the whole row red, and the tooltip tells which of the two
            // it is.
            const bool gone = row.customerGone || row.patternGone;
            for (int column = 0; column < texts.size(); ++column) {
                QTableWidgetItem* item = searchWidget->setResultItem(i, column, texts.at(column), 0);
                if (gone && item) {
                    item->setForeground(QColor(Qt::red));
                    item->setToolTip(AutoInvoice::notMadeText(row.definitionId, row.customerGone, row.patternGone));
                }
            }
            searchWidget->progressBar->setValue(i + 1);
        }
    }
    table->resizeColumnsToContents();
    table->setUpdatesEnabled(true);
    table->repaint();
}

// Goes from the cheapest check to the questions: where the invoices go, the refused year, whether
// anything matches, the consent and the folder. Each may end it, and up to the run nothing has
// been generated.
void GenAutoInvoice::onOnGenerate()
{
    // The captions are quoted without the ampersand that marks the shortcut key, so "To &file" is
    // named as "To file".
    if (!cbToFile->isChecked() && !cbToPrinter->isChecked()) {
        warning(tr("Warning"), tr("Tick where the invoices go: \"%1\", \"%2\" or both.")
                                   .arg(cbToFile->text().remove(QLatin1Char('&')), cbToPrinter->text().remove(QLatin1Char('&'))));
        return;
    }
    if (refusedConditions())
        return;
    // Nothing to make is said before anything is asked.
    QList<GenerationRow> selected;
    QString error;
    // These rows serve only to see whether there is anything to make. The run is given the
    // conditions and not the rows, so it may meet other definitions than were found here.
    if (!AutoInvoiceGenerator::search(mainDatabase(), searchWidget->conditions(), selected, error)) {
        critical(tr("Error"), error);
        return;
    }
    if (selected.isEmpty()) {
        warning(tr("Warning"), tr("There are no auto invoices to bind customers with these conditions in the system!"));
        return;
    }
    if (!askYesNo(tr("Question"), tr("Do you want to generate the selected auto invoices?"), Button::No))
        return;
    GenerationOptions options;
    options.toFile = cbToFile->isChecked();
    // Noted for printCopy, whose message on a failed copy depends on whether the run also writes
    // files.
    runWritesFiles = options.toFile;
    options.toPrinter = cbToPrinter->isChecked();
    options.outputFolder = QDir::homePath();
    if (options.toFile) {
        const QString autoSave = settings.getDocumentAutoSaveDir();
        // The folder from the settings may no longer exist; the dialog then starts in the home
        // folder.
        const QString folder = askRunFolder(this, QDir(autoSave).exists() ? autoSave : QDir::homePath());
        // A cancelled folder choice calls off the whole run, printing included.
        if (folder.isEmpty())
            return;
        options.outputFolder = folder;
    }
    // The generator takes the window's own partner list by pointer, so the list has to stay as it
    // is until the run returns.
    AutoInvoiceGenerator generator(partners.get(), this);
    // Called from within the run when an address needs the user. The cursor object lives as long
    // as the question does, and the dialog handed to the window is used before one is made for the
    // occasion.
    generator.setAddressFixer([this](Partner& partner) {
        const AskingCursor asking;
        if (addressDialog)
            return addressDialog->fixPartnerAddress(partner);
        AddressFixDialog dialog(this);
        return dialog.fixPartnerAddress(partner);
    });
    // Wraps copyPrinter instead of passing it on, so that a printer set by setCopyPrinter gets the
    // asking cursor as well.
    generator.setCopyPrinter([this](QWidget* parent, const Document& invoice, int copy) {
        const AskingCursor asking;
        return copyPrinter(parent, invoice, copy);
    });
    IssueRequest request;
    request.taxpayerCheck = taxpayerCheck;
    generator.setIssueRequest(request);
    QProgressBar* progress = searchWidget->progressBar;
    progress->setValue(0);
    // repaint() draws the bar at once, without waiting for the event loop to come round between
    // two invoices.
    generator.setProgress([progress](int done, int total) {
        progress->setRange(0, total);
        progress->setValue(done);
        progress->repaint();
    });
    // Held until the run has told its outcome: a quit meanwhile ends the run after the invoice in
    // hand and waits for it.
    const MailActivity::Scope mailing;
    // Raised before the busy window lets the first event through, so that no change slips past
    // followChanges and reloads the lists.
    running = true;
    {
        // The mail waits deliver events: the window shows that it works and takes no second run.
        BusyWindow busy(this);
        busy.showNow();
        generator.run(searchWidget->conditions(), options);
    }
    // Lowered before the report: a change that arrives while its message is open is followed at
    // once.
    running = false;
    reportRun(generator);
    // Reads the flag and lowers it in one step, so the next run begins without a change left over.
    // The lists are read before the table is searched again.
    if (std::exchange(changedWhileRunning, false))
        reloadChoices();
    // The table still shows the definitions as they were before the run, so it is searched again.
    onRefreshResultTable();
}

// Numbers made are listed one to a line under their count, so two invoices give a heading with 2
// and two lines. A run that went through without any is explained; one that neither made an
// invoice nor went through gets no message here.
void GenAutoInvoice::reportRun(const AutoInvoiceGenerator& generator)
{
    const QStringList& made = generator.generatedNumbers();
    if (!made.isEmpty())
        information(tr("Information"),
                    tr("%n invoice(s) generated:", nullptr, int(made.size())) + QLatin1Char('\n') + made.join(QLatin1Char('\n')));
    else if (generator.wentThrough())
        information(tr("Information"), tr("No invoice was generated: each selected definition was skipped, as it was "
                                          "generated meanwhile, its pattern has no lines or its customer was not found."));
}

} // namespace TB
