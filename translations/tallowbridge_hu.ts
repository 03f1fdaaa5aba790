<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU">
<context>
    <name>AbstractItemEditorDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Párbeszédablak</translation>
    </message>
</context>
<context>
    <name>AbstractItemListDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Párbeszédablak</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Új</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Szerkesztés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Frissítés</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Kiválasztás</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>AddressFixDialog</name>
    <message>
        <source>Address separation</source>
        <translation>Címszétválasztás</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;justify&quot;&gt;According to the 23/2014. (VI.30.) NGM order&apos;s 11/A. § the %1 addresses have to be stored by the invoicing software in separated format. Please perform the address separation!&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;justify&quot;&gt;A 23/2014. (VI.30.) NGM rendelet 11/A. §-a szerint a számlázó programnak a %1 címét elkülönített formában kell tárolnia. Kérjük, végezze el a cím szétválasztását!&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Current address:</source>
        <translation>Jelenlegi cím:</translation>
    </message>
    <message>
        <source>Separated address:</source>
        <translation>Szétválasztott cím:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Street name*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Közterület neve*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Category*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Jellege*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Number*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Házszám*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>District</source>
        <translation>Kerület</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Épület</translation>
    </message>
    <message>
        <source>Stair</source>
        <translation>Lépcsőház</translation>
    </message>
    <message>
        <source>Floor</source>
        <translation>Emelet</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Ajtó</translation>
    </message>
    <message>
        <source>Separate address</source>
        <translation>Cím szétválasztása</translation>
    </message>
    <message>
        <source>The company record is missing from the database.</source>
        <translation>A cég adatai hiányoznak az adatbázisból.</translation>
    </message>
    <message>
        <source>buyers</source>
        <translation>vevők</translation>
    </message>
    <message>
        <source>suppliers</source>
        <translation>szállítók</translation>
    </message>
    <message>
        <source>Validation error</source>
        <translation>Ellenőrzési hiba</translation>
    </message>
    <message>
        <source>The public place name have to be filled!</source>
        <translation>A közterület nevét ki kell tölteni!</translation>
    </message>
    <message>
        <source>The street number field have to be filled!</source>
        <translation>A házszámot ki kell tölteni!</translation>
    </message>
    <message>
        <source>Please select the public place type!</source>
        <translation>Kérjük, válassza ki a közterület jellegét!</translation>
    </message>
    <message>
        <source>Error during query execution</source>
        <translation>Hiba a lekérdezés végrehajtása közben</translation>
    </message>
    <message>
        <source>Unable to update the address.
Please notify the developers!</source>
        <translation>A cím nem módosítható.
Kérjük, értesítse a fejlesztőket!</translation>
    </message>
</context>
<context>
    <name>AutoDocs</name>
    <message>
        <source>The definition no longer exists</source>
        <translation>Az ismétlődő számla definíciója már nem létezik</translation>
    </message>
    <message>
        <source>The database gave the new definition no key</source>
        <translation>Az adatbázis nem adott azonosítót az új definíciónak</translation>
    </message>
    <message>
        <source>Auto Document List</source>
        <translation>Ismétlődő számlák listája</translation>
    </message>
    <message>
        <source>Auto Document editor</source>
        <translation>Ismétlődő számla szerkesztése</translation>
    </message>
    <message>
        <source>Deleted customer (id %1)</source>
        <translation>Törölt vevő (azonosító: %1)</translation>
    </message>
    <message>
        <source>Deleted pattern (id %1)</source>
        <translation>Törölt minta (azonosító: %1)</translation>
    </message>
    <message>
        <source>Recurring invoice %1: neither its customer nor its pattern exists any more. Choose them again in the recurring invoice, or delete it.</source>
        <translation>%1. ismétlődő számla: sem a vevője, sem a mintája nem létezik már. Válassza ki őket újra az ismétlődő számlában, vagy törölje azt.</translation>
    </message>
    <message>
        <source>Recurring invoice %1: its customer no longer exists. Choose another customer in the recurring invoice, or delete it.</source>
        <translation>%1. ismétlődő számla: a vevője már nem létezik. Válasszon másik vevőt az ismétlődő számlában, vagy törölje azt.</translation>
    </message>
    <message>
        <source>Recurring invoice %1: its pattern no longer exists. Choose another pattern in the recurring invoice, or delete it.</source>
        <translation>%1. ismétlődő számla: a mintája már nem létezik. Válasszon másik mintát az ismétlődő számlában, vagy törölje azt.</translation>
    </message>
    <message>
        <source>The customer chosen for the recurring invoice was deleted on another workstation, so the recurring invoice was not saved. Choose another customer.</source>
        <translation>Az ismétlődő számlához választott vevőt egy másik munkaállomáson törölték, ezért az ismétlődő számla nem lett mentve. Válasszon másik vevőt.</translation>
    </message>
    <message>
        <source>The pattern chosen for the recurring invoice was deleted on another workstation, so the recurring invoice was not saved. Choose another pattern.</source>
        <translation>Az ismétlődő számlához választott mintát egy másik munkaállomáson törölték, ezért az ismétlődő számla nem lett mentve. Válasszon másik mintát.</translation>
    </message>
</context>
<context>
    <name>Basic</name>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Érték</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Jogosultságok</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Kód</translation>
    </message>
    <message>
        <source>Currency symbol</source>
        <translation>Pénznem jele</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Funkció</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Csoport</translation>
    </message>
    <message>
        <source>Invoice format</source>
        <translation>Számlaformátum</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Fizetési határidő (nap)</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Marking tax exemption</source>
        <translation>Adómentesség jelölése</translation>
    </message>
    <message>
        <source>Persentage</source>
        <translation>Százalék</translation>
    </message>
    <message>
        <source>Partner Type</source>
        <translation>Partner típusa</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Ország</translation>
    </message>
    <message>
        <source>Area code</source>
        <translation>Irányítószám</translation>
    </message>
    <message>
        <source>Town</source>
        <translation>Település</translation>
    </message>
    <message>
        <source>District</source>
        <translation>Kerület</translation>
    </message>
    <message>
        <source>Public place name</source>
        <translation>Közterület neve</translation>
    </message>
    <message>
        <source>Public place type</source>
        <translation>Közterület jellege</translation>
    </message>
    <message>
        <source>Street number</source>
        <translation>Házszám</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Épület</translation>
    </message>
    <message>
        <source>Stairway</source>
        <translation>Lépcsőház</translation>
    </message>
    <message>
        <source>Floor</source>
        <translation>Emelet</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Ajtó</translation>
    </message>
    <message>
        <source>Telephon</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Bankszámlaszám</translation>
    </message>
    <message>
        <source>Tax invoice</source>
        <translation>Adószám</translation>
    </message>
    <message>
        <source>Card number</source>
        <translation>Kártyaszám</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Kedvezmény</translation>
    </message>
    <message>
        <source>Def. valuta</source>
        <translation>Alap. pénznem</translation>
    </message>
    <message>
        <source>Def. prompt</source>
        <translation>Alap. fizetési határidő</translation>
    </message>
    <message>
        <source>Def. copy</source>
        <translation>Alap. példányszám</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Értesítések</translation>
    </message>
    <message>
        <source>Electronic data transmission</source>
        <translation>Elektronikus adatszolgáltatás</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Cím</translation>
    </message>
    <message>
        <source>Empty result!</source>
        <translation>Üres eredmény!</translation>
    </message>
    <message>
        <source> - Undefined - </source>
        <translation> - Nincs megadva - </translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Minta</translation>
    </message>
    <message>
        <source>Registration Id/Code</source>
        <translation>Rendszám/azonosító</translation>
    </message>
    <message>
        <source>Order Id</source>
        <translation>Megrendelésszám</translation>
    </message>
    <message>
        <source>Reference number</source>
        <translation>Hivatkozási szám</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Gyakoriság</translation>
    </message>
    <message>
        <source>Next generatoin</source>
        <translation>Következő számlázás</translation>
    </message>
    <message>
        <source>The partner %1 asked for notifications but has no e-mail address</source>
        <translation>%1 partner értesítést kért, de nincs megadva e-mail címe</translation>
    </message>
    <message>
        <source>Mail template not found: %1</source>
        <translation>A levélsablon nem található: %1</translation>
    </message>
    <message>
        <source>Invalid e-mail address: %1</source>
        <translation>Érvénytelen e-mail cím: %1</translation>
    </message>
    <message>
        <source>The copy of every mail goes to &quot;%1&quot;, which is not an e-mail address: correct it in the settings, tab &quot;E-mail&quot;, field &quot;Copy mail to&quot;.</source>
        <translation>Minden levél másolata ide megy: „%1”, ez azonban nem e-mail cím: javítsa ki a beállításokban („E-mail” lap, „Másolat ide” mező).</translation>
    </message>
    <message>
        <source>No mail can be sent without the company&apos;s e-mail address, which every mail is sent from: fill it in in the settings, tab &quot;Company details&quot;, field &quot;E-mail&quot;.</source>
        <translation>A cég e-mail címe nélkül nem küldhető levél, mert minden levél erről a címről megy: adja meg a beállításokban („Cégadatok” lap, „E-mail” mező).</translation>
    </message>
    <message>
        <source>No mail can be sent from the company&apos;s e-mail address &quot;%1&quot;: it is not an e-mail address. Correct it in the settings, tab &quot;Company details&quot;, field &quot;E-mail&quot;.</source>
        <translation>A cég e-mail címéről („%1”) nem küldhető levél: ez nem e-mail cím. Javítsa ki a beállításokban („Cégadatok” lap, „E-mail” mező).</translation>
    </message>
    <message>
        <source>The invoice could not be attached to the mail: %1</source>
        <translation>A számlát nem sikerült a levélhez csatolni: %1</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do you want to send the notification to the partner? </source>
        <translation>Elküldi az értesítést a partnernek? </translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Megjegyzés</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Only an administrator may change the password security, the access to the tax authority and the mail server. Nothing was saved.</source>
        <translation>A jelszóbiztonságot, az adóhatósági hozzáférést és a levelezőszervert csak rendszergazda módosíthatja. Semmi sem lett mentve.</translation>
    </message>
    <message>
        <source>The logged-in user has no right to change these records.</source>
        <translation>A bejelentkezett felhasználónak nincs joga ezeket az adatokat módosítani.</translation>
    </message>
    <message>
        <source>The company&apos;s data are not stored: an administrator enters them in the Settings first.</source>
        <translation>A cég adatai nincsenek tárolva: előbb egy rendszergazdának kell megadnia őket a Beállításokban.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; → &quot;%3&quot;</source>
        <translation>%1: „%2” → „%3”</translation>
    </message>
    <message>
        <source>Not tried: the mail server %1 did not answer an earlier mail.</source>
        <translation>Nem próbálta meg: a(z) %1 levelezőszerver egy korábbi levélre nem válaszolt.</translation>
    </message>
    <message>
        <source>The database already holds users: its settings are saved by one of them. Nothing was saved.</source>
        <translation>Az adatbázisban már vannak felhasználók: a beállításait közülük valaki menti. Semmi sem lett mentve.</translation>
    </message>
    <message>
        <source>Saving the settings needs the right &quot;%1&quot; or &quot;%2&quot;, which the logged-in user does not have. Nothing was saved.</source>
        <translation>A beállítások mentéséhez a(z) &quot;%1&quot; vagy a(z) &quot;%2&quot; jog kell, amellyel a bejelentkezett felhasználó nem rendelkezik. Semmi sem lett mentve.</translation>
    </message>
</context>
<context>
    <name>Country</name>
    <message>
        <source>Country list</source>
        <translation>Országok</translation>
    </message>
    <message>
        <source>Country editor</source>
        <translation>Ország szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>Currency</name>
    <message>
        <source>Currency list</source>
        <translation>Pénznemek</translation>
    </message>
    <message>
        <source>Currency editor</source>
        <translation>Pénznem szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Invoice</source>
        <translation>Számla</translation>
    </message>
    <message>
        <source>Business documents</source>
        <translation>Üzleti bizonylatok</translation>
    </message>
    <message>
        <source>Worksheet</source>
        <translation>Munkalap</translation>
    </message>
    <message>
        <source>Inventory Sheet</source>
        <translation>Leltárív</translation>
    </message>
    <message>
        <source>Document Patterns</source>
        <translation>Bizonylatminták</translation>
    </message>
    <message>
        <source>There are no document with the specified id</source>
        <translation>Nincs bizonylat a megadott azonosítóval</translation>
    </message>
    <message>
        <source>The invoice has been issued: it cannot be changed or deleted, only cancelled by a storno invoice.</source>
        <translation>A számla már ki lett állítva: nem módosítható és nem törölhető, csak sztornó számlával érvényteleníthető.</translation>
    </message>
    <message>
        <source>The document is invoiced or deleted: it cannot be changed.</source>
        <translation>A bizonylat már számlázva van vagy törölték: nem módosítható.</translation>
    </message>
    <message>
        <source>The document was changed on another workstation meanwhile. Load it again and repeat your change.</source>
        <translation>A bizonylatot közben egy másik munkaállomáson módosították. Töltse be újra, és ismételje meg a módosítást.</translation>
    </message>
    <message>
        <source>Another workstation took the same document number at the same moment, so the document was not saved. Please save it again.</source>
        <translation>Egy másik munkaállomás ugyanabban a pillanatban ugyanazt a bizonylatszámot foglalta le, ezért a bizonylat nem lett mentve. Kérjük, mentse újra.</translation>
    </message>
    <message>
        <source>vendor</source>
        <translation>eladó</translation>
    </message>
    <message>
        <source>customer</source>
        <translation>vevő</translation>
    </message>
    <message>
        <source>The connection to the tax authority is not set up.</source>
        <translation>A NAV-kapcsolat nincs beállítva.</translation>
    </message>
    <message>
        <source>Verification of vendor&apos;s taxnumber failed.</source>
        <translation>Az eladó adószámának ellenőrzése sikertelen.</translation>
    </message>
    <message>
        <source>Verification of customer&apos;s taxnumber failed.</source>
        <translation>A vevő adószámának ellenőrzése sikertelen.</translation>
    </message>
    <message>
        <source>If the response is &apos;Bad request&apos;, the NAV Online registration is missing or wrong.</source>
        <translation>Ha a válasz &apos;Bad request&apos;, akkor a NAV Online regisztráció hiányzik vagy hibás.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do you really want to continue?</source>
        <translation>Biztosan folytatja?</translation>
    </message>
    <message>
        <source>The document does not contain items!</source>
        <translation>A bizonylat nem tartalmaz tételt!</translation>
    </message>
    <message>
        <source>Format of the bank account is invalid!</source>
        <translation>A bankszámlaszám formátuma érvénytelen!</translation>
    </message>
    <message>
        <source>Contry-code is not set or invalid!</source>
        <translation>Az országkód nincs megadva vagy érvénytelen!</translation>
    </message>
    <message>
        <source>The format of Hungarian tax-number is invalid or it is empty!</source>
        <translation>A magyar adószám formátuma érvénytelen, vagy az adószám üres!</translation>
    </message>
    <message>
        <source>Invalid hungarian area code!</source>
        <translation>Érvénytelen magyar irányítószám!</translation>
    </message>
    <message>
        <source>Area code can not be empty!</source>
        <translation>Az irányítószám nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid area code format!</source>
        <translation>Érvénytelen irányítószám-formátum!</translation>
    </message>
    <message>
        <source>The format of Hungarian tax-number is invalid!</source>
        <translation>A magyar adószám formátuma érvénytelen!</translation>
    </message>
    <message>
        <source>The currency of the document is not set!</source>
        <translation>A bizonylat pénzneme nincs megadva!</translation>
    </message>
    <message>
        <source>The exchange rate of the document is invalid!</source>
        <translation>A bizonylat árfolyama érvénytelen!</translation>
    </message>
    <message>
        <source>This document is not an invoice!</source>
        <translation>Ez a bizonylat nem számla!</translation>
    </message>
    <message>
        <source>The database did not store the document.</source>
        <translation>Az adatbázis nem tárolta el a bizonylatot.</translation>
    </message>
    <message>
        <source>The database did not store a line of the document.</source>
        <translation>Az adatbázis nem tárolta el a bizonylat egyik tételét.</translation>
    </message>
    <message>
        <source>The invoice is already queued for reporting or reported.</source>
        <translation>A számla már vár a NAV-bejelentésre, vagy már be lett jelentve.</translation>
    </message>
    <message>
        <source>The invoice could not be queued for reporting.</source>
        <translation>A számlát nem sikerült a NAV-bejelentés sorába tenni.</translation>
    </message>
    <message>
        <source>Normal invoice</source>
        <translation>Normál számla</translation>
    </message>
    <message>
        <source>Cancelled invoice</source>
        <translation>Sztornózott számla</translation>
    </message>
    <message>
        <source>Invoice to refir</source>
        <translation>Sztornó számla</translation>
    </message>
    <message>
        <source>No folder is set for the automatic output files.</source>
        <translation>Nincs megadva mappa az automatikusan mentett fájlokhoz.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>A(z) %1 fájl nem írható: %2</translation>
    </message>
    <message>
        <source>The document has no number yet: its files are written once it is saved with a number.</source>
        <translation>A bizonylatnak még nincs sorszáma: a fájljai akkor készülnek el, amikor sorszámmal mentik.</translation>
    </message>
    <message>
        <source>The invoice data of this document cannot be built.</source>
        <translation>Ennek a bizonylatnak a számlaadatai nem készíthetők el.</translation>
    </message>
    <message>
        <source>Only an electronic invoice has an electronic-invoice hash.</source>
        <translation>Csak elektronikus számlának van elektronikus számla kivonata.</translation>
    </message>
    <message>
        <source>The electronic-invoice hash is not known yet: the tax authority has not accepted the invoice.</source>
        <translation>Az elektronikus számla kivonata még nem ismert: az adóhatóság még nem fogadta be a számlát.</translation>
    </message>
    <message>
        <source>The printed count of the document could not be taken back: it was changed meanwhile.</source>
        <translation>A bizonylat nyomtatási számlálója nem állítható vissza: közben megváltozott.</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>%1. sor</translation>
    </message>
    <message>
        <source>Line %1 (%2)</source>
        <translation>%1. sor (%2)</translation>
    </message>
    <message>
        <source>%1: the quantity must be a number from -%2 to %2.</source>
        <translation>%1: a mennyiség csak -%2 és %2 közötti szám lehet.</translation>
    </message>
    <message>
        <source>%1: the unit price must be a number from -%2 to %2.</source>
        <translation>%1: az egységár csak -%2 és %2 közötti szám lehet.</translation>
    </message>
    <message>
        <source>%1: the amount of the line must be from -%2 to %2.</source>
        <translation>%1: a sor összege csak -%2 és %2 között lehet.</translation>
    </message>
    <message>
        <source>The issue date %1 is later than today (%2).</source>
        <translation>A kiállítás dátuma (%1) későbbi a mai napnál (%2).</translation>
    </message>
    <message>
        <source>A document in %1 cannot use the format &quot;%2&quot;, which rounds to whole forints: choose a format with 2 decimals, such as &quot;%3&quot;.</source>
        <translation>%1 pénznemű bizonylat nem használhatja a(z) „%2” formátumot, mert az egész forintra kerekít: válasszon 2 tizedesjegyű formátumot, például ezt: „%3”.</translation>
    </message>
    <message>
        <source>The tax numbers could not be checked online: %1</source>
        <translation>Az adószámokat nem sikerült online ellenőrizni: %1</translation>
    </message>
    <message>
        <source>The customer %1 was deleted on another workstation after it was chosen, so the document was not saved. Choose the customer again.</source>
        <translation>A(z) %1 vevőt egy másik munkaállomáson törölték, miután kiválasztotta, ezért a bizonylat nem lett mentve. Válassza ki újra a vevőt.</translation>
    </message>
    <message>
        <source>%2 changed the customer %1 at %3, after it was chosen, so the document was not saved. The customer&apos;s data are read again: check the document and save it again.</source>
        <translation>%2 %3-kor módosította a(z) %1 vevőt, miután kiválasztotta, ezért a bizonylat nem lett mentve. A vevő adatai újra beolvasva: ellenőrizze a bizonylatot, és mentse újra.</translation>
    </message>
    <message>
        <source>The VAT rate %1 of line %2 was deleted on another workstation, so the document was not saved. Choose the rate of the line again.</source>
        <translation>A(z) %2. tétel %1 áfakulcsát egy másik munkaállomáson törölték, ezért a bizonylat nem lett mentve. Válassza ki újra a tétel áfakulcsát.</translation>
    </message>
    <message>
        <source>%3 changed the VAT rate %1 of line %2 at %4: it is now %5 %. The document was not saved; choose the rate of the line again.</source>
        <translation>%3 %4-kor módosította a(z) %2. tétel %1 áfakulcsát: most %5 %. A bizonylat nem lett mentve; válassza ki újra a tétel áfakulcsát.</translation>
    </message>
    <message>
        <source>Another workstation is saving a document of the same numbering and has not finished it in time, so this document was not saved. Please save it again in a moment.</source>
        <translation>Egy másik munkaállomás éppen ugyanebbe a sorszámtartományba ment bizonylatot, és nem fejezte be időben, ezért ez a bizonylat nem lett mentve. Kérem, néhány pillanat múlva mentse újra.</translation>
    </message>
    <message>
        <source>This invoice has been cancelled already, perhaps meanwhile on another workstation: an invoice is cancelled only once.</source>
        <translation>Ezt a számlát már sztornózták, talán közben egy másik munkaállomáson: egy számla csak egyszer sztornózható.</translation>
    </message>
    <message>
        <source>This is a storno invoice, which cannot be cancelled.</source>
        <translation>Ez egy sztornó számla, amely nem sztornózható.</translation>
    </message>
    <message>
        <source>This document has been deleted already, perhaps meanwhile on another workstation.</source>
        <translation>Ezt a bizonylatot már törölték, talán közben egy másik munkaállomáson.</translation>
    </message>
    <message>
        <source>This document has been invoiced, so it cannot be deleted.</source>
        <translation>Ezt a bizonylatot már számlázták, ezért nem törölhető.</translation>
    </message>
    <message>
        <source>%1: the discount must be a percentage from 0 to 100.</source>
        <translation>%1: a kedvezmény csak 0 és 100 közötti százalék lehet.</translation>
    </message>
    <message>
        <source>%1: the VAT rate &quot;%2&quot; of %3 % cannot be reported as it is (at most two decimals, from 0 to 100): correct it in the VAT rates and choose it again for the line.</source>
        <translation>%1: a(z) &quot;%2&quot; áfakulcs (%3 %) így nem jelenthető (legfeljebb két tizedesjegy, 0 és 100 között): javítsa az áfakulcsok között, és válassza ki újra a tételhez.</translation>
    </message>
    <message>
        <source>The bank account chosen for the document is no longer among the company&apos;s accounts (it was changed on another workstation), so the document was not saved. Choose the bank account again.</source>
        <translation>A bizonylathoz választott bankszámla már nincs a cég számlái között (egy másik munkaállomáson módosították), ezért a bizonylat nem lett mentve. Válassza ki újra a bankszámlát.</translation>
    </message>
    <message>
        <source>The company&apos;s data were changed on another workstation while the document was being saved, so it was not saved. Please save it again.</source>
        <translation>A cég adatait egy másik munkaállomáson módosították a bizonylat mentése közben, ezért a bizonylat nem lett mentve. Kérjük, mentse újra.</translation>
    </message>
    <message>
        <source>Saving the document took longer than %1 seconds, so it was not finished and nothing of it was saved. Please save it again.</source>
        <translation>A bizonylat mentése %1 másodpercnél tovább tartott, ezért nem fejeződött be, és semmi sem lett belőle mentve. Kérjük, mentse újra.</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>Cégnév</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>Adószám</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Irányítószám</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Település</translation>
    </message>
    <message>
        <source>Street name</source>
        <translation>Közterület neve</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Bankszámlaszám</translation>
    </message>
    <message>
        <source>tab &quot;%1&quot;: %2</source>
        <translation>„%1” lap: %2</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>Cégadatok</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Cím</translation>
    </message>
    <message>
        <source>The company&apos;s data are not complete yet. Fill them in at System &gt; Settings before the first invoice: %1.</source>
        <translation>A cég adatai még hiányosak. Töltse ki őket az első számla előtt a Rendszer &gt; Beállítások ablakban: %1.</translation>
    </message>
    <message>
        <source>%1: its VAT rate &quot;%2&quot; was deleted, so the document was not saved. Choose the rate of the line again.</source>
        <translation>%1: a(z) „%2” áfakulcsát törölték, ezért a bizonylat nem lett mentve. Válassza ki újra a tétel áfakulcsát.</translation>
    </message>
    <message>
        <source>The payment method &quot;%1&quot; was deleted on another workstation, so the document was not saved. Choose another payment method.</source>
        <translation>A(z) „%1” fizetési módot egy másik munkaállomáson törölték, ezért a bizonylat nem lett mentve. Válasszon másik fizetési módot.</translation>
    </message>
    <message>
        <source>The currency %1 was deleted on another workstation, so the document was not saved. Choose another currency.</source>
        <translation>A(z) %1 pénznemet egy másik munkaállomáson törölték, ezért a bizonylat nem lett mentve. Válasszon másik pénznemet.</translation>
    </message>
    <message>
        <source>The item %1 of line %2 was deleted on another workstation, so the document was not saved. Choose the item of the line again.</source>
        <translation>A(z) %2. tétel %1 cikkét egy másik munkaállomáson törölték, ezért a bizonylat nem lett mentve. Válassza ki újra a tétel cikkét.</translation>
    </message>
</context>
<context>
    <name>Document Format</name>
    <message>
        <source>Default - rounded (1 Ft) - 2009 - HUN</source>
        <translation>Alap - kerekítve (1 Ft) - 2009 - HUN</translation>
    </message>
    <message>
        <source>Cash - rounded (5 Ft) - 2009 - HUN</source>
        <translation>Készpénz - kerekítve (5 Ft) - 2009 - HUN</translation>
    </message>
    <message>
        <source>Default - rounded (1 Ft) - 2012 - HUN</source>
        <translation>Alap - kerekítve (1 Ft) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Cash - rounded (5 Ft) - 2012 - HUN</source>
        <translation>Készpénz - kerekítve (5 Ft) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Default - rounded (1 Ft) - 2019 - HUN</source>
        <translation>Alap - kerekítve (1 Ft) - 2019 - HUN</translation>
    </message>
    <message>
        <source>Cash - rounded (5 Ft) - 2019 - HUN</source>
        <translation>Készpénz - kerekítve (5 Ft) - 2019 - HUN</translation>
    </message>
    <message>
        <source>For EUR, USD - not rounded (2 digits) - 2009 - HUN</source>
        <translation>EUR, USD számlához - kerekítés nélkül (2 tizedes) - 2009 - HUN</translation>
    </message>
    <message>
        <source>For EUR, USD - not rounded (2 digits) - 2012 - HUN</source>
        <translation>EUR, USD számlához - kerekítés nélkül (2 tizedes) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Invoice - not rounded (2 digits) - 2013 - HUN-ENG</source>
        <translation>Számla - kerekítés nélkül (2 tizedes) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>For EUR, USD - not rounded (2 digits) - 2019 - HUN</source>
        <translation>EUR, USD számlához - kerekítés nélkül (2 tizedes) - 2019 - HUN</translation>
    </message>
    <message>
        <source>Invoice - not rounded (2 digits) - 2019 - HUN-ENG</source>
        <translation>Számla - kerekítés nélkül (2 tizedes) - 2019 - HUN-ENG</translation>
    </message>
    <message>
        <source>Invers TAX default - rounded (1 Ft) - 2009 - HUN</source>
        <translation>Fordított adózás, alap - kerekítve (1 Ft) - 2009 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - rounded (5 Ft) - 2009 - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítve (5 Ft) - 2009 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX default - rounded (1 Ft) - 2012 - HUN</source>
        <translation>Fordított adózás, alap - kerekítve (1 Ft) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - rounded (5 Ft) - 2012 - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítve (5 Ft) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - Not rounded - 2016 - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítés nélkül - 2016 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX default - rounded (1 Ft) - 2019 - HUN</source>
        <translation>Fordított adózás, alap - kerekítve (1 Ft) - 2019 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - rounded (5 Ft) - 2019 - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítve (5 Ft) - 2019 - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - Not rounded - 2019 - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítés nélkül - 2019 - HUN</translation>
    </message>
    <message>
        <source>Delivery note - not rounded (2 digits) - 2009 - HUN</source>
        <translation>Szállítólevél - kerekítés nélkül (2 tizedes) - 2009 - HUN</translation>
    </message>
    <message>
        <source>Delivery note - not rounded (2 digits) - 2012 - HUN</source>
        <translation>Szállítólevél - kerekítés nélkül (2 tizedes) - 2012 - HUN</translation>
    </message>
    <message>
        <source>Delivery note - not rounded (2 digits) - 2013 - HUN-ENG</source>
        <translation>Szállítólevél - kerekítés nélkül (2 tizedes) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>Delivery note - rounded (1 Ft) - 2013 - HUN</source>
        <translation>Szállítólevél - kerekítve (1 Ft) - 2013 - HUN</translation>
    </message>
    <message>
        <source>Delivery note - rounded (1) - 2013 - HUN-ENG</source>
        <translation>Szállítólevél - kerekítve (1) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>Proforma Invoice - not rounded (2 digits) - 2013 - HUN</source>
        <translation>Proforma számla - kerekítés nélkül (2 tizedes) - 2013 - HUN</translation>
    </message>
    <message>
        <source>Proforma Invoice - not rounded (2 digits) - 2013 - HUN-ENG</source>
        <translation>Proforma számla - kerekítés nélkül (2 tizedes) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>Proforma Invoice - rounded (1 Ft) - 2013 - HUN</source>
        <translation>Proforma számla - kerekítve (1 Ft) - 2013 - HUN</translation>
    </message>
    <message>
        <source>Proforma Invoice - rounded (1) - 2013 - HUN-ENG</source>
        <translation>Proforma számla - kerekítve (1) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>Prepayment request - rounded (1 Ft) - 2013 - HUN</source>
        <translation>Díjbekérő - kerekítve (1 Ft) - 2013 - HUN</translation>
    </message>
    <message>
        <source>Prepayment request - rounded (1) - 2013 - HUN-ENG</source>
        <translation>Díjbekérő - kerekítve (1) - 2013 - HUN-ENG</translation>
    </message>
    <message>
        <source>Worksheet - 2009 - HUN</source>
        <translation>Munkalap - 2009 - HUN</translation>
    </message>
    <message>
        <source>Default - rounded (1 Ft) - Vexo - HUN</source>
        <translation>Alap - kerekítve (1 Ft) - Vexo - HUN</translation>
    </message>
    <message>
        <source>Default - rounded (1 Ft) - Vexo - HUN-ENG</source>
        <translation>Alap - kerekítve (1 Ft) - Vexo - HUN-ENG</translation>
    </message>
    <message>
        <source>Cash - rounded (5 Ft) - Vexo - HUN</source>
        <translation>Készpénz - kerekítve (5 Ft) - Vexo - HUN</translation>
    </message>
    <message>
        <source>Cash - rounded (5 Ft) - Vexo - HUN-ENG</source>
        <translation>Készpénz - kerekítve (5 Ft) - Vexo - HUN-ENG</translation>
    </message>
    <message>
        <source>Invoice - not rounded (2 digits) - Vexo - HUN-ENG</source>
        <translation>Számla - kerekítés nélkül (2 tizedes) - Vexo - HUN-ENG</translation>
    </message>
    <message>
        <source>Invers TAX default - rounded (1 Ft) - Vexo - HUN</source>
        <translation>Fordított adózás, alap - kerekítve (1 Ft) - Vexo - HUN</translation>
    </message>
    <message>
        <source>Invers TAX default - rounded (1 Ft) - Vexo - HUN-ENG</source>
        <translation>Fordított adózás, alap - kerekítve (1 Ft) - Vexo - HUN-ENG</translation>
    </message>
    <message>
        <source>Invers TAX cash - rounded (5 Ft) - Vexo - HUN</source>
        <translation>Fordított adózás, készpénz - kerekítve (5 Ft) - Vexo - HUN</translation>
    </message>
    <message>
        <source>Invers TAX cash - rounded (5 Ft) - Vexo - HUN-ENG</source>
        <translation>Fordított adózás, készpénz - kerekítve (5 Ft) - Vexo - HUN-ENG</translation>
    </message>
    <message>
        <source>Invers TAX - Not rounded - Vexo - HUN</source>
        <translation>Fordított adózás - kerekítés nélkül - Vexo - HUN</translation>
    </message>
    <message>
        <source>Invers TAX - Not rounded - Vexo - HUN-ENG</source>
        <translation>Fordított adózás - kerekítés nélkül - Vexo - HUN-ENG</translation>
    </message>
</context>
<context>
    <name>DocumentEditorDlg</name>
    <message>
        <source>Document Editor</source>
        <translation>Bizonylatszerkesztő</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Kedvezmény</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Registration Id</source>
        <translation>Rendszám</translation>
    </message>
    <message>
        <source>Order Id</source>
        <translation>Megrendelésszám</translation>
    </message>
    <message>
        <source>Reference Number</source>
        <translation>Hivatkozási szám</translation>
    </message>
    <message>
        <source>Date execution</source>
        <translation>Teljesítés dátuma</translation>
    </message>
    <message>
        <source>yyyy.MM.dd</source>
        <translation>yyyy.MM.dd</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Kiállítás dátuma</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Példány</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>HUF</source>
        <translation>HUF</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>Save to Continue</source>
        <translation>Mentés folytatásra</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Előnézet</translation>
    </message>
    <message>
        <source>Ctrl+Shift+P</source>
        <translation>Ctrl+Shift+P</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Checking by issue</source>
        <translation>Ellenőrzés példányonként</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>New item...</source>
        <translation>Új tétel...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+N</source>
        <translation>Ctrl+Shift+N</translation>
    </message>
    <message>
        <source>Delete item</source>
        <translation>Tétel törlése</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Bank account of supplier on the document</source>
        <translation>A szállító bankszámlája a bizonylaton</translation>
    </message>
    <message>
        <source>Document format</source>
        <translation>Bizonylat formátuma</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Megjegyzés</translation>
    </message>
    <message>
        <source>Continous delivery</source>
        <translation>Folyamatos teljesítés</translation>
    </message>
    <message>
        <source>Get items from Worksheet</source>
        <translation>Tételek munkalapról</translation>
    </message>
    <message>
        <source>Car details</source>
        <translation>Gépjármű adatai</translation>
    </message>
    <message>
        <source>Net prise</source>
        <translation>Nettó ár</translation>
    </message>
    <message>
        <source>VAT value</source>
        <translation>ÁFA érték</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Összesen</translation>
    </message>
</context>
<context>
    <name>DocumentItem</name>
    <message>
        <source>Value</source>
        <translation>Érték</translation>
    </message>
    <message>
        <source>Item code</source>
        <translation>Cikkszám</translation>
    </message>
    <message>
        <source>Customs code</source>
        <translation>VTSZ/SZJ</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Megnevezés</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Mennyiségi egység</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Mennyiség</translation>
    </message>
    <message>
        <source>Net prise</source>
        <translation>Nettó ár</translation>
    </message>
    <message>
        <source>VAT (%)</source>
        <translation>ÁFA (%)</translation>
    </message>
    <message>
        <source>Preference (%)</source>
        <translation>Kedvezmény (%)</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>Intermediated service?</source>
        <translation>Közvetített szolgáltatás?</translation>
    </message>
    <message>
        <source>Item code can not be empty!</source>
        <translation>A cikkszám nem lehet üres!</translation>
    </message>
    <message>
        <source>Name can not be empty!</source>
        <translation>A megnevezés nem lehet üres!</translation>
    </message>
    <message>
        <source>Unit can not be empty!</source>
        <translation>A mennyiségi egység nem lehet üres!</translation>
    </message>
    <message>
        <source>Amount can not be zero!</source>
        <translation>A mennyiség nem lehet nulla!</translation>
    </message>
    <message>
        <source>Price can not be zero!</source>
        <translation>Az ár nem lehet nulla!</translation>
    </message>
    <message>
        <source>The discount is invalid (&gt;=0, &lt;100)!</source>
        <translation>A kedvezmény érvénytelen (&gt;=0, &lt;100)!</translation>
    </message>
    <message>
        <source>You should select a VAT key!</source>
        <translation>Válasszon ÁFA-kulcsot!</translation>
    </message>
    <message>
        <source>Empty line(s) at the end of comment! Please remove it!</source>
        <translation>Üres sor(ok) a megjegyzés végén! Kérem, törölje!</translation>
    </message>
    <message>
        <source>Comment (line=%1) is too long!</source>
        <translation>A megjegyzés (%1. sor) túl hosszú!</translation>
    </message>
</context>
<context>
    <name>DocumentItemList</name>
    <message>
        <source>There are no document item with for the specified header</source>
        <translation>Nincsenek tételek a megadott bizonylatfejhez</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Igen</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nem</translation>
    </message>
    <message>
        <source>Item code</source>
        <translation>Cikkszám</translation>
    </message>
    <message>
        <source>Customs code</source>
        <translation>VTSZ/SZJ</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Megnevezés</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Mennyiség</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>Egységár</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Kedvezmény</translation>
    </message>
    <message>
        <source>Net item price</source>
        <translation>Nettó egységár</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>ÁFA</translation>
    </message>
    <message>
        <source>Item total</source>
        <translation>Tétel összesen</translation>
    </message>
    <message>
        <source>Mediated service</source>
        <translation>Közvetített szolgáltatás</translation>
    </message>
</context>
<context>
    <name>DocumentListsDlg</name>
    <message>
        <source>Document Lists</source>
        <translation>Bizonylatlisták</translation>
    </message>
    <message>
        <source>Closed invoices</source>
        <translation>Lezárt számlák</translation>
    </message>
    <message>
        <source>Opened invoices</source>
        <translation>Nyitott számlák</translation>
    </message>
    <message>
        <source>Closed business documents</source>
        <translation>Lezárt bizonylatok</translation>
    </message>
    <message>
        <source>Opened business documents</source>
        <translation>Nyitott bizonylatok</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>Minták</translation>
    </message>
    <message>
        <source>Net Price</source>
        <translation>Nettó ár</translation>
    </message>
    <message>
        <source>VAT Value</source>
        <translation>ÁFA érték</translation>
    </message>
    <message>
        <source>Brutto price</source>
        <translation>Bruttó ár</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Időszak</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Only overdue bills</source>
        <translation>Csak a lejárt számlák</translation>
    </message>
    <message>
        <source>Preview &amp;&amp; Print</source>
        <translation>Előnézet és nyomtatás</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Betöltés</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Kifizetve</translation>
    </message>
    <message>
        <source>Copy As...</source>
        <translation>Másolás mint...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Cancel invoice</source>
        <translation>Sztornó</translation>
    </message>
    <message>
        <source>NAV Online Invoice</source>
        <translation>NAV Online Számla</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
    <message>
        <source>Send Payment reminder</source>
        <translation>Fizetési felszólítás küldése</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Frissítés</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Send by e-mail</source>
        <translation>Küldés e-mailben</translation>
    </message>
    <message>
        <source>Mails the selected invoices to their customers, each as a copy</source>
        <translation>A kijelölt számlákat elküldi a vevőiknek, mindegyiket másolatként</translation>
    </message>
    <message>
        <source>Stop sending</source>
        <translation>Küldés leállítása</translation>
    </message>
    <message>
        <source>Stops after the mail in hand</source>
        <translation>Az éppen küldött levél után leáll</translation>
    </message>
</context>
<context>
    <name>FirstAdminDlg</name>
    <message>
        <source>First administrator</source>
        <translation>Első adminisztrátor</translation>
    </message>
    <message>
        <source>There is no user yet. Create the first administrator, who holds every right.</source>
        <translation>Még nincs felhasználó. Hozza létre az első adminisztrátort, aki minden jogosultsággal rendelkezik.</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Felhasználónév:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Jelszó:</translation>
    </message>
    <message>
        <source>Password again:</source>
        <translation>Jelszó újra:</translation>
    </message>
</context>
<context>
    <name>GenAutoInvoicesDlg</name>
    <message>
        <source>Generate Auto Documents</source>
        <translation>Ismétlődő számlák elkészítése</translation>
    </message>
    <message>
        <source>To File (PDF, XML)</source>
        <translation>Fájlba (PDF, XML)</translation>
    </message>
    <message>
        <source>To Printer</source>
        <translation>Nyomtatóra</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Elkészítés</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>GetPartnerResultPage</name>
    <message>
        <source>NAV partner data query result</source>
        <translation>A NAV partneradat-lekérdezés eredménye</translation>
    </message>
    <message>
        <source>NAV data query results</source>
        <translation>A NAV adatlekérdezés eredménye</translation>
    </message>
</context>
<context>
    <name>GetPartnerTaxNumber</name>
    <message>
        <source>Please enter the partner&apos;s taxnumber</source>
        <translation>Adja meg a partner adószámát</translation>
    </message>
    <message>
        <source>Enter your partner&apos;s tax number</source>
        <translation>A partner adószáma</translation>
    </message>
    <message>
        <source>99999999-9-99;_</source>
        <translation>99999999-9-99;_</translation>
    </message>
</context>
<context>
    <name>Group</name>
    <message>
        <source>Storage item</source>
        <translation>Raktári tétel</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Tevékenység</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Egység</translation>
    </message>
    <message>
        <source>Group list</source>
        <translation>Csoportok</translation>
    </message>
    <message>
        <source>Group editor</source>
        <translation>Csoport szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>GroupType</name>
    <message>
        <source>Grouptype list</source>
        <translation>Típusok</translation>
    </message>
    <message>
        <source>Grouptype editor</source>
        <translation>Típus szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>Invoice</name>
    <message>
        <source>Not payed</source>
        <translation>Nincs kifizetve</translation>
    </message>
    <message>
        <source>Payed</source>
        <translation>Kifizetve</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Havi</translation>
    </message>
    <message>
        <source>Quarterly</source>
        <translation>Negyedéves</translation>
    </message>
    <message>
        <source>Semmi-Annual</source>
        <translation>Féléves</translation>
    </message>
    <message>
        <source>Annual</source>
        <translation>Éves</translation>
    </message>
</context>
<context>
    <name>InvoiceFromDeliveryNotesDialog</name>
    <message>
        <source>Generate invoice from delivery notes</source>
        <translation>Számla szállítólevelekből</translation>
    </message>
    <message>
        <source>Partner:</source>
        <translation>Partner:</translation>
    </message>
    <message>
        <source>Non invoiced delivery notes:</source>
        <translation>Számlázatlan szállítólevelek:</translation>
    </message>
    <message>
        <source>Net:</source>
        <translation>Nettó:</translation>
    </message>
    <message>
        <source>Tax:</source>
        <translation>ÁFA:</translation>
    </message>
    <message>
        <source>Gross</source>
        <translation>Bruttó</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation>Kijelölve:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Generate invoice from the selected delivery notes</source>
        <translation>Számla készítése a kijelölt szállítólevelekből</translation>
    </message>
</context>
<context>
    <name>KM::PrintJob</name>
    <message>
        <source>The document could not be loaded.</source>
        <translation>A bizonylat nem tölthető be.</translation>
    </message>
    <message>
        <source>A new page could not be started on the output device.</source>
        <translation>A kimeneti eszközön nem kezdhető új oldal.</translation>
    </message>
    <message>
        <source>No file name was given for the PDF file.</source>
        <translation>Nincs megadva a PDF fájl neve.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>A(z) %1 fájl nem írható: %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: the PDF output could not be started.</source>
        <translation>A(z) %1 fájl nem írható: a PDF kimenet nem indítható el.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: the PDF output could not be finished.</source>
        <translation>A(z) %1 fájl nem írható: a PDF kimenet nem fejezhető be.</translation>
    </message>
</context>
<context>
    <name>KM::PrintPreview</name>
    <message>
        <source>There is no page layout for this document.</source>
        <translation>Ehhez a bizonylathoz nincs nyomtatási formátum.</translation>
    </message>
    <message>
        <source>The printer is not available.</source>
        <translation>A nyomtató nem érhető el.</translation>
    </message>
    <message>
        <source>Printing could not be started.</source>
        <translation>A nyomtatás nem indítható el.</translation>
    </message>
    <message>
        <source>Printing could not be finished.</source>
        <translation>A nyomtatás nem fejezhető be.</translation>
    </message>
    <message>
        <source>Nothing was printed or counted.</source>
        <translation>Semmi sem lett kinyomtatva, és a nyomtatások száma sem nőtt.</translation>
    </message>
    <message>
        <source>No file name was given for the PDF file.</source>
        <translation>Nincs megadva a PDF fájl neve.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Fájl mentése</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf *.PDF)</source>
        <translation>PDF fájlok (*.pdf *.PDF)</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>No printer can be used on this computer. The document can be saved as a PDF file instead: choose where.</source>
        <translation>Ezen a gépen nem használható nyomtató. A dokumentum helyette PDF fájlba menthető: válassza ki, hová.</translation>
    </message>
    <message>
        <source>The printer %1 is no longer there. Choose where the document is printed.</source>
        <translation>A(z) %1 nyomtató már nem érhető el. Válassza ki, hová nyomtasson a program.</translation>
    </message>
</context>
<context>
    <name>KM::PrintSystem</name>
    <message>
        <source>printing</source>
        <translation>nyomtatás folyik</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>leállítva</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>tétlen</translation>
    </message>
    <message>
        <source>The print system did not take the job: the printer %1 is no longer there.</source>
        <translation>A nyomtatási rendszer nem vette át a feladatot: a(z) %1 nyomtató már nincs meg.</translation>
    </message>
    <message>
        <source>The printer %1 refuses new jobs: it is %2 and set not to accept any.</source>
        <translation>A(z) %1 nyomtató nem fogad új feladatot (állapota: %2, a feladatok fogadása le van tiltva).</translation>
    </message>
    <message>
        <source>The print system did not take the job for the printer %1 (it is %2).</source>
        <translation>A nyomtatási rendszer nem vette át a feladatot a(z) %1 nyomtatóra (állapota: %2).</translation>
    </message>
</context>
<context>
    <name>KM::PublicPlaceTypeComboBox</name>
    <message>
        <source>Válasszon!</source>
        <translation>Válasszon!</translation>
    </message>
</context>
<context>
    <name>ListboxDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Választás</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>The database connection is not open.</source>
        <translation>Az adatbázis-kapcsolat nincs megnyitva.</translation>
    </message>
    <message>
        <source>No record for DB version in the database</source>
        <translation>Az adatbázisban nincs adatbázis-verzió rekord</translation>
    </message>
    <message>
        <source>The version of the program (binary: %1.%2.%3 - database: %4.%5) is too old for the current version of the database (%6.%7)!</source>
        <translation>A program verziója (program: %1.%2.%3 - adatbázis: %4.%5) túl régi az adatbázis jelenlegi verziójához (%6.%7)!</translation>
    </message>
    <message>
        <source>The version of the database (%1.%2) is unknown, it cannot be upgraded!</source>
        <translation>Az adatbázis verziója (%1.%2) ismeretlen, nem frissíthető!</translation>
    </message>
    <message>
        <source>Database version is too old: %1.%2! Update is required! Do you have backup and really want to continue?</source>
        <translation>Az adatbázis verziója túl régi: %1.%2! Frissítés szükséges! Van biztonsági mentése, és valóban folytatja?</translation>
    </message>
    <message>
        <source>The resource folder doesn&apos;t exist: %1</source>
        <translation>Az erőforrásmappa nem létezik: %1</translation>
    </message>
    <message>
        <source>Could not load resource file: %1</source>
        <translation>Az erőforrásfájl nem tölthető be: %1</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>The language file was not loaded: %1&apos;!</source>
        <translation>A nyelvi fájl nem töltődött be: %1!</translation>
    </message>
    <message>
        <source>The template of SQLite database does not exist!</source>
        <translation>Az SQLite adatbázis sablonja nem létezik!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>The configuration file could not be read:
%1.

Please, check the database connection parameters!</source>
        <translation>A konfigurációs fájl nem olvasható:
%1.

Ellenőrizze az adatbázis-kapcsolat paramétereit!</translation>
    </message>
    <message>
        <source>The configurtion file does not exist:
%1.

Please, set the database connection parameters!
The config file will be created!</source>
        <translation>A konfigurációs fájl nem létezik:
%1.

Adja meg az adatbázis-kapcsolat paramétereit!
A konfigurációs fájl létrejön!</translation>
    </message>
    <message>
        <source>The database type is not set.</source>
        <translation>Az adatbázis típusa nincs megadva.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do your want to modify your database connection settings?</source>
        <translation>Módosítja az adatbázis-kapcsolat beállításait?</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Adatbázis</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Kiszolgáló</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>The database driver %1 is not installed.</source>
        <translation>A(z) %1 adatbázis-meghajtó nincs telepítve.</translation>
    </message>
    <message>
        <source>The database connection could not be opened.</source>
        <translation>Az adatbázis-kapcsolat nem nyitható meg.</translation>
    </message>
    <message>
        <source>The database reported error %1 without a message.</source>
        <translation>Az adatbázis a(z) %1 hibát jelezte, üzenet nélkül.</translation>
    </message>
    <message>
        <source>The database reported an error without a message.</source>
        <translation>Az adatbázis hibát jelzett, üzenet nélkül.</translation>
    </message>
    <message>
        <source>The upgrade to %1.%2 needs a data migration that this program does not have.</source>
        <translation>A(z) %1.%2 verzióra frissítéshez adatátalakítás kell, amely ebből a programból hiányzik.</translation>
    </message>
    <message>
        <source>The settings folder %1 cannot be made or written. The program keeps its settings, keys and SQLite database there: make it a folder that you can write, then start the program again.</source>
        <translation>A(z) %1 beállításmappa nem hozható létre vagy nem írható. A program itt tartja a beállításait, a kulcsait és az SQLite adatbázist: tegye írható mappává, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>type %1, year %2, number %3: documents %4</source>
        <translation>%1. típus, %2. év, %3. szám: %4. azonosítójú bizonylatok</translation>
    </message>
    <message>
        <source>From version 1.15 on, the documents of one type and year have different final numbers, but these documents share theirs:</source>
        <translation>Az 1.15-ös verziótól egy típus és év bizonylatainak végleges sorszáma különböző, de ezeknek a bizonylatoknak közös a sorszáma:</translation>
    </message>
    <message>
        <source>The key file %1 cannot be read. Make it a file that you can read, or restore it from a backup, then start the program again.</source>
        <translation>A(z) %1 kulcsfájl nem olvasható. Tegye olvasható fájllá, vagy állítsa vissza mentésből, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The key file %1 is missing, but stored passwords or keys were enciphered with its keys. Restore the file from a backup or from another workstation, then start the program again.

Do you want to go on with new keys? The stored passwords and keys will then have to be entered again.</source>
        <translation>A(z) %1 kulcsfájl hiányzik, pedig tárolt jelszavak vagy kulcsok az ő kulcsaival vannak titkosítva. Állítsa vissza a fájlt mentésből vagy egy másik munkaállomásról, majd indítsa újra a programot.

Új kulcsokkal folytatja? A tárolt jelszavakat és kulcsokat akkor újra meg kell adni.</translation>
    </message>
    <message>
        <source>The table %1 is in the database already, but without the columns %2. Rename or remove that table, then start the program again.</source>
        <translation>A(z) %1 tábla már megvan az adatbázisban, de a(z) %2 oszlopok nélkül. Nevezze át vagy távolítsa el a táblát, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The operation failed, and the program was given no reason for it.</source>
        <translation>A művelet nem sikerült, és a program nem kapott rá magyarázatot.</translation>
    </message>
    <message>
        <source>The connection to the database is lost; the program reconnects by itself. Try again in a few seconds.</source>
        <translation>Megszakadt a kapcsolat az adatbázissal; a program magától újrakapcsolódik. Néhány másodperc múlva próbálja újra.</translation>
    </message>
    <message>
        <source>No database was chosen, so the program stops. Start it again to choose a database.</source>
        <translation>Nem választott adatbázist, ezért a program leáll. Indítsa újra, és válasszon adatbázist.</translation>
    </message>
    <message>
        <source>A text contains a NUL character, which the database can neither store nor search for. Remove it and try again.</source>
        <translation>Az egyik szöveg NUL karaktert tartalmaz, amelyet az adatbázis nem tud sem tárolni, sem keresni. Távolítsa el, és próbálja újra.</translation>
    </message>
    <message>
        <source>The database is busy: another workstation or program is writing to it and did not finish within a few seconds. Nothing was changed; try again.</source>
        <translation>Az adatbázis foglalt: egy másik munkaállomás vagy program éppen ír bele, és néhány másodpercen belül nem végzett. Semmi sem változott; próbálja újra.</translation>
    </message>
    <message>
        <source>A text is longer than the %1 characters that its field in the database holds, so nothing was changed. Shorten it and try again.</source>
        <translation>Az egyik szöveg hosszabb, mint amennyit a mezője az adatbázisban tárolni tud (legfeljebb %1 karakter), ezért semmi sem változott. Rövidítse le, és próbálja újra.</translation>
    </message>
    <message>
        <source>A text is longer than its field in the database holds, so nothing was changed. Shorten it and try again.</source>
        <translation>Az egyik szöveg hosszabb, mint amennyit a mezője az adatbázisban tárolni tud, ezért semmi sem változott. Rövidítse le, és próbálja újra.</translation>
    </message>
    <message>
        <source>The database server did not confirm the changes, so it is not known whether they were stored. Look them up (in the document lists, say) before you enter them again; the program reconnects by itself.</source>
        <translation>Az adatbázis-kiszolgáló nem igazolta vissza a változtatásokat, ezért nem tudható, hogy tárolta-e őket. Mielőtt újra rögzítené őket, nézzen utána (például a bizonylatlistákban); a program magától újrakapcsolódik.</translation>
    </message>
    <message>
        <source>The database server did not answer within %1 seconds, so the work was stopped and nothing of it was saved. The program reconnects by itself when the server answers again; then try again.</source>
        <translation>Az adatbázis-kiszolgáló %1 másodpercen belül nem válaszolt, ezért a művelet leállt, és semmi sem lett belőle mentve. A program magától újrakapcsolódik, amikor a kiszolgáló ismét válaszol; akkor próbálja újra.</translation>
    </message>
    <message>
        <source>The database is empty. The program will set it up: it creates its tables and the starting master data (currencies, Hungary, the VAT rates, payment methods, an item group and type). Do you want to continue?</source>
        <translation>Az adatbázis üres. A program most beállítja: létrehozza a tábláit és a kezdő törzsadatokat (pénznemek, Magyarország, ÁFA-kulcsok, fizetési módok, egy cikkcsoport és cikktípus). Folytatja?</translation>
    </message>
    <message>
        <source>The database is set up, but its starting master data could not be written: %1
Add the currencies, countries, VAT rates and payment methods in their lists.</source>
        <translation>Az adatbázis elkészült, de a kezdő törzsadatait nem sikerült beírni: %1
Vegye fel a pénznemeket, országokat, ÁFA-kulcsokat és fizetési módokat a listáikban.</translation>
    </message>
    <message>
        <source>Database password</source>
        <translation>Adatbázis-jelszó</translation>
    </message>
    <message>
        <source>Too many wrong passwords were typed for this user name. Try again in 1 second.</source>
        <translation>Ehhez a felhasználónévhez túl sok hibás jelszót adtak meg. Próbálja újra 1 másodperc múlva.</translation>
    </message>
    <message>
        <source>Too many wrong passwords were typed for this user name. Try again in %1 seconds.</source>
        <translation>Ehhez a felhasználónévhez túl sok hibás jelszót adtak meg. Próbálja újra %1 másodperc múlva.</translation>
    </message>
    <message>
        <source>The next attempt with this user name is possible in 1 second.</source>
        <translation>Ezzel a felhasználónévvel 1 másodperc múlva lehet újra próbálkozni.</translation>
    </message>
    <message>
        <source>The next attempt with this user name is possible in %1 seconds.</source>
        <translation>Ezzel a felhasználónévvel %1 másodperc múlva lehet újra próbálkozni.</translation>
    </message>
    <message>
        <source>The login could not be remembered on this workstation: %1</source>
        <translation>A bejelentkezést nem sikerült megjegyezni ezen a munkaállomáson: %1</translation>
    </message>
    <message>
        <source>The database file &quot;%1&quot; cannot be opened on the Firebird server %2: it does not exist, or the server may not open it.
Create it on the server (an empty database, which the program sets up at its first start), or choose an existing database file in the connection settings.</source>
        <translation>A(z) „%1” adatbázisfájl nem nyitható meg a(z) %2 Firebird-kiszolgálón: nem létezik, vagy a kiszolgáló nem nyithatja meg.
Hozza létre a kiszolgálón (üres adatbázisként, amelyet a program az első induláskor berendez), vagy a kapcsolat beállításaiban válasszon egy létező adatbázisfájlt.</translation>
    </message>
    <message>
        <source>The database &quot;%1&quot; does not exist on the %2 server %3.
Create it on the server (an empty database, which the program sets up at its first start), or choose an existing database in the connection settings.</source>
        <translation>A(z) „%1” adatbázis nem létezik a(z) %3 %2-kiszolgálón.
Hozza létre a kiszolgálón (üres adatbázisként, amelyet a program az első induláskor berendez), vagy a kapcsolat beállításaiban válasszon egy létező adatbázist.</translation>
    </message>
    <message>
        <source>Give them different numbers, then start the program again.</source>
        <translation>Adjon nekik különböző sorszámot, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The upgrade got as far as version %1.%2: the database stays at that version, and the next start goes on with the upgrade from there.</source>
        <translation>A frissítés a(z) %1.%2 verzióig jutott el: az adatbázis ezen a verzión marad, és a következő indítás innen folytatja a frissítést.</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>Semmi sem változott.</translation>
    </message>
    <message>
        <source>The database did not tell its time.</source>
        <translation>Az adatbázis nem közölte a pontos időt.</translation>
    </message>
    <message>
        <source>A copy of it is kept as %1; its other settings stay in use.</source>
        <translation>Egy másolata megmaradt itt: %1; a többi beállítása továbbra is érvényes.</translation>
    </message>
    <message>
        <source>It was renamed to %1.</source>
        <translation>Át lett nevezve erre: %1.</translation>
    </message>
    <message>
        <source>It could not be set aside as %1, so choose a database and then remove or rename the file yourself.</source>
        <translation>Nem sikerült félretenni %1 néven, ezért válasszon adatbázist, majd törölje vagy nevezze át a fájlt saját maga.</translation>
    </message>
    <message>
        <source>The connection file %1 is a folder, not a file.</source>
        <translation>A(z) %1 kapcsolati fájl mappa, nem fájl.</translation>
    </message>
    <message>
        <source>The connection file %1 cannot be read.</source>
        <translation>A(z) %1 kapcsolati fájl nem olvasható.</translation>
    </message>
    <message>
        <source>The connection file %1 is damaged: the program cannot read it as settings.</source>
        <translation>A(z) %1 kapcsolati fájl sérült: a program nem tudja beállításként beolvasni.</translation>
    </message>
    <message>
        <source>The connection file %1 names no database kind the program knows.</source>
        <translation>A(z) %1 kapcsolati fájl nem nevez meg olyan adatbázistípust, amelyet a program ismer.</translation>
    </message>
    <message>
        <source>Choose the database in the connection window, as at a first start.</source>
        <translation>Válassza ki az adatbázist a kapcsolat ablakában, mint az első indításkor.</translation>
    </message>
    <message>
        <source>The port number %1 in the connection settings is not valid: give a number from 1 to 65535 (the usual port of %2 is %3).</source>
        <translation>A kapcsolat beállításaiban megadott %1 portszám érvénytelen: 1 és 65535 közötti számot adjon meg (a(z) %2 szokásos portja %3).</translation>
    </message>
    <message>
        <source>The connection file %1 gives &quot;%2&quot; as the port (%3), which is not a number from 1 to 65535.</source>
        <translation>A(z) %1 kapcsolati fájl portként (%3) „%2” értéket ad meg, ami nem 1 és 65535 közötti szám.</translation>
    </message>
    <message>
        <source>The %1 server cannot be reached at %2: nothing answered there, or the connection was refused. Check that the server runs, and the host and the port in the connection settings.</source>
        <translation>A(z) %1-kiszolgáló nem érhető el itt: %2 – onnan nem jött válasz, vagy a kapcsolatot elutasították. Ellenőrizze, hogy fut-e a kiszolgáló, és hogy jó-e a kapcsolat beállításaiban a gépnév és a port.</translation>
    </message>
    <message>
        <source>The database did not accept the settings that the program gives each of its connections, so it cannot be used. The program&apos;s log holds the database&apos;s own words.</source>
        <translation>Az adatbázis nem fogadta el azokat a beállításokat, amelyeket a program minden kapcsolatához megad, ezért nem használható. Az adatbázis saját szavait a program naplója őrzi.</translation>
    </message>
    <message>
        <source>The %1 server at %2 did not accept the settings that the program gives each of its connections (character set, collation, time limits), so the database cannot be used. Ask the server&apos;s administrator whether the server and the database user allow them; the program&apos;s log holds the server&apos;s own words.</source>
        <translation>A(z) %2 címen futó %1-kiszolgáló nem fogadta el azokat a beállításokat, amelyeket a program minden kapcsolatához megad (karakterkészlet, rendezési szabály, időkorlátok), ezért az adatbázis nem használható. Kérdezze meg a kiszolgáló rendszergazdáját, hogy a kiszolgáló és az adatbázis felhasználója megengedi-e ezeket; a kiszolgáló saját szavait a program naplója őrzi.</translation>
    </message>
    <message>
        <source>The SQLite database file &quot;%1&quot; cannot be opened: it must be a file that this user of the computer may read and write.</source>
        <translation>A(z) „%1” SQLite-adatbázisfájl nem nyitható meg: olyan fájlnak kell lennie, amelyet a számítógép ezen felhasználója olvashat és írhat.</translation>
    </message>
    <message>
        <source>The %1 server at %2 did not accept the user name or the password of the connection settings.</source>
        <translation>A(z) %2 címen futó %1-kiszolgáló nem fogadta el a kapcsolat beállításaiban megadott felhasználónevet vagy jelszót.</translation>
    </message>
    <message>
        <source>The connection to the %1 server at %2 could not be opened: check the connection settings.</source>
        <translation>A(z) %2 címen futó %1-kiszolgálóhoz nem sikerült kapcsolódni: ellenőrizze a kapcsolat beállításait.</translation>
    </message>
    <message>
        <source>No SQLite database file is set in the connection settings.</source>
        <translation>A kapcsolat beállításaiban nincs megadva SQLite-adatbázisfájl.</translation>
    </message>
    <message>
        <source>The SQLite database file &quot;%1&quot; does not exist.</source>
        <translation>A(z) „%1” SQLite-adatbázisfájl nem létezik.</translation>
    </message>
    <message>
        <source>Database upgrade</source>
        <translation>Adatbázis frissítése</translation>
    </message>
    <message>
        <source>Another workstation is upgrading the database. The program waits until it has finished, for at most %1 minutes, then goes on by itself.</source>
        <translation>Egy másik munkaállomás frissíti az adatbázist. A program megvárja, amíg befejezi, legfeljebb %1 percig, aztán magától folytatja.</translation>
    </message>
    <message>
        <source>Another workstation is upgrading the database (%1). The program waits until it has finished, for at most %2 minutes, then goes on by itself.</source>
        <translation>Egy másik munkaállomás frissíti az adatbázist (%1). A program megvárja, amíg befejezi, legfeljebb %2 percig, aztán magától folytatja.</translation>
    </message>
    <message>
        <source>Another workstation has been upgrading the database for %1 minutes and has not finished. The program stops without changing the database: start it again once that upgrade is done.</source>
        <translation>Egy másik munkaállomás már %1 perce frissíti az adatbázist, és még nem végzett. A program az adatbázis módosítása nélkül leáll: indítsa újra, ha a frissítés befejeződött.</translation>
    </message>
    <message>
        <source>Another workstation (%1) has been upgrading the database for %2 minutes and has not finished. The program stops without changing the database: start it again once that upgrade is done.</source>
        <translation>Egy másik munkaállomás (%1) már %2 perce frissíti az adatbázist, és még nem végzett. A program az adatbázis módosítása nélkül leáll: indítsa újra, ha a frissítés befejeződött.</translation>
    </message>
    <message>
        <source>The database could not be reserved for its upgrade, so the program stops without changing it: %1</source>
        <translation>Az adatbázist nem sikerült lefoglalni a frissítéshez, ezért a program módosítása nélkül leáll: %1</translation>
    </message>
    <message>
        <source>The partner system&apos;s database could not be opened; the program starts without its order import.

%1</source>
        <translation>A partnerrendszer adatbázisa nem nyitható meg; a program a megrendelések importja nélkül indul.

%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Qt Tallowbridge</source>
        <translation>Qt Tallowbridge</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;Rendszer</translation>
    </message>
    <message>
        <source>&amp;Basics</source>
        <translation>&amp;Alapadatok</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Bizonylatok</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Új</translation>
    </message>
    <message>
        <source>Searches</source>
        <translation>Keresések</translation>
    </message>
    <message>
        <source>Vexo</source>
        <translation>Vexo</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Bejelentkezés</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message>
        <source>Login into the system</source>
        <translation>Bejelentkezés a rendszerbe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Névjegy...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Névjegy</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Kilépés</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Kilépés</translation>
    </message>
    <message>
        <source>&amp;Groups</source>
        <translation>&amp;Csoportok</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Csoportok</translation>
    </message>
    <message>
        <source>&amp;Types</source>
        <translation>&amp;Típusok</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Típusok</translation>
    </message>
    <message>
        <source>VAT &amp;Keys</source>
        <translation>ÁFA-&amp;kulcsok</translation>
    </message>
    <message>
        <source>VAT Keys</source>
        <translation>ÁFA-kulcsok</translation>
    </message>
    <message>
        <source>Storages</source>
        <translation>Raktárak</translation>
    </message>
    <message>
        <source>Partners</source>
        <translation>Partnerek</translation>
    </message>
    <message>
        <source>Special properties</source>
        <translation>Egyedi tulajdonságok</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Cikkek</translation>
    </message>
    <message>
        <source>Payment Methods</source>
        <translation>Fizetési módok</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Felhasználók</translation>
    </message>
    <message>
        <source>Lists</source>
        <translation>Listák</translation>
    </message>
    <message>
        <source>Document lists</source>
        <translation>Bizonylatlisták</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>Generate Auto Documents</source>
        <translation>Ismétlődő számlák elkészítése</translation>
    </message>
    <message>
        <source>Auto Documents</source>
        <translation>Ismétlődő számlák</translation>
    </message>
    <message>
        <source>Database connection</source>
        <translation>Adatbázis-kapcsolat</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Számla</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Minta</translation>
    </message>
    <message>
        <source>Export data for tax office</source>
        <translation>Adatexport az adóhatóságnak</translation>
    </message>
    <message>
        <source>&amp;Countries</source>
        <translation>&amp;Országok</translation>
    </message>
    <message>
        <source>Cu&amp;rrencies</source>
        <translation>&amp;Pénznemek</translation>
    </message>
    <message>
        <source>Currencies</source>
        <translation>Pénznemek</translation>
    </message>
    <message>
        <source>Invoice from delivery notes</source>
        <translation>Számla szállítólevelekből</translation>
    </message>
    <message>
        <source>Payment request</source>
        <translation>Díjbekérő</translation>
    </message>
    <message>
        <source>Delivery note</source>
        <translation>Szállítólevél</translation>
    </message>
    <message>
        <source>Pro forma invoice</source>
        <translation>Proforma számla</translation>
    </message>
    <message>
        <source>Import invoices</source>
        <translation>Számlák importálása</translation>
    </message>
</context>
<context>
    <name>MimeMessage</name>
    <message>
        <source>The attachment %1 cannot be read.</source>
        <translation>A(z) %1 melléklet nem olvasható.</translation>
    </message>
    <message>
        <source>The sender address &quot;%1&quot; cannot be used.</source>
        <translation>A(z) „%1” feladócím nem használható.</translation>
    </message>
    <message>
        <source>The message has no recipient.</source>
        <translation>A levélnek nincs címzettje.</translation>
    </message>
    <message>
        <source>The recipient address &quot;%1&quot; cannot be used.</source>
        <translation>A(z) „%1” címzett nem használható.</translation>
    </message>
</context>
<context>
    <name>NewPartnerFromTaxNumberWizard</name>
    <message>
        <source>Add partners by tax number</source>
        <translation>Partner felvétele adószám alapján</translation>
    </message>
</context>
<context>
    <name>Order</name>
    <message>
        <source>Unknown import state: %1</source>
        <translation>Ismeretlen importálási állapot: %1</translation>
    </message>
    <message>
        <source>Order %1 is no longer ready to import</source>
        <translation>A(z) %1 megrendelés már nem importálható</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds %4, but the program has no partner of that id.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) %4 áll, de a programban nincs ilyen azonosítójú partner.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds &quot;%4&quot;, but the program has no currency of that code.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) „%4” áll, de a programban nincs ilyen kódú pénznem.</translation>
    </message>
    <message>
        <source>Order %1: an invoice in %2 needs an exchange rate above 0 in column %3 (%4).</source>
        <translation>A(z) %1 megrendelésből %2 pénznemű számla készülne, ehhez a(z) %3 oszlopban (%4) 0-nál nagyobb árfolyam kell.</translation>
    </message>
    <message>
        <source>Order %1: %2</source>
        <translation>A(z) %1 megrendelés: %2</translation>
    </message>
    <message>
        <source>Order %1 stays marked as being imported, as it could not be given back as ready to import: %2</source>
        <translation>A(z) %1 megrendelés importálás alatt állóként marad megjelölve, mert nem sikerült újra importálhatóvá tenni: %2</translation>
    </message>
    <message>
        <source>Order %1: the invoice number %2 could not be written back: %3</source>
        <translation>A(z) %1 megrendeléshez a(z) %2 számlaszámot nem sikerült visszaírni: %3</translation>
    </message>
    <message>
        <source>Order %1: the imported state could not be written back: %2</source>
        <translation>A(z) %1 megrendelés importált állapotát nem sikerült visszaírni: %2</translation>
    </message>
    <message>
        <source>Order %1: the PDF of invoice %2 could not be written: %3</source>
        <translation>A(z) %1 megrendelésből készült %2 számla PDF-fájlját nem sikerült kiírni: %3</translation>
    </message>
    <message>
        <source>invoice date</source>
        <translation>számla kelte</translation>
    </message>
    <message>
        <source>performance date</source>
        <translation>teljesítés dátuma</translation>
    </message>
    <message>
        <source>Order %1: missing %2.</source>
        <translation>A(z) %1 megrendelésből hiányzik: %2.</translation>
    </message>
    <message>
        <source>unit price</source>
        <translation>egységár</translation>
    </message>
    <message>
        <source>quantity</source>
        <translation>mennyiség</translation>
    </message>
    <message>
        <source>VAT rate</source>
        <translation>ÁFA-kulcs</translation>
    </message>
    <message>
        <source>Order %1, line %2: missing %3.</source>
        <translation>A(z) %1 megrendelés %2. tételéből hiányzik: %3.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds %5, but the program has no VAT rate of %5 %.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) %5 áll, de a programban nincs %5 %-os ÁFA-kulcs.</translation>
    </message>
    <message>
        <source>customer</source>
        <translation>vevő</translation>
    </message>
    <message>
        <source>department</source>
        <translation>részleg</translation>
    </message>
    <message>
        <source>supplier bank account</source>
        <translation>szállító bankszámlaszáma</translation>
    </message>
    <message>
        <source>payment method</source>
        <translation>fizetési mód</translation>
    </message>
    <message>
        <source>currency</source>
        <translation>pénznem</translation>
    </message>
    <message>
        <source>exchange rate</source>
        <translation>árfolyam</translation>
    </message>
    <message>
        <source>due date</source>
        <translation>fizetési határidő</translation>
    </message>
    <message>
        <source>order number</source>
        <translation>megrendelésszám</translation>
    </message>
    <message>
        <source>item code</source>
        <translation>cikkszám</translation>
    </message>
    <message>
        <source>description</source>
        <translation>megnevezés</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>mennyiségi egység</translation>
    </message>
    <message>
        <source>remark</source>
        <translation>megjegyzés</translation>
    </message>
    <message>
        <source>special values</source>
        <translation>különleges jelzők</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds &quot;%4&quot;, which is not a number.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) „%4” áll, ami nem szám.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds &quot;%4&quot;, which is not a whole number.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) „%4” áll, ami nem egész szám.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds &quot;%4&quot;, which is not a date.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) „%4” áll, ami nem dátum.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds &quot;%5&quot;, which is not a number.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) „%5” áll, ami nem szám.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds &quot;%5&quot;, which is not a whole number.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) „%5” áll, ami nem egész szám.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds &quot;%5&quot;, which is not a date.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) „%5” áll, ami nem dátum.</translation>
    </message>
    <message>
        <source>Order %1, line %2 (%3): missing %4.</source>
        <translation>A(z) %1 megrendelés %2. tételéből (%3) hiányzik: %4.</translation>
    </message>
    <message>
        <source>line %1 (%2)</source>
        <translation>%1. tételének (%2)</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>%1. tételének</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds text whose single-byte encoding cannot be told: &quot;%4&quot; in Windows-1250, &quot;%5&quot; in ISO 8859-2.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) egybájtos kódolású szöveg áll, de nem dönthető el, melyik kódolású: Windows-1250 szerint „%4”, ISO 8859-2 szerint „%5”.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds text whose single-byte encoding cannot be told: &quot;%5&quot; in Windows-1250, &quot;%6&quot; in ISO 8859-2.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) egybájtos kódolású szöveg áll, de nem dönthető el, melyik kódolású: Windows-1250 szerint „%5”, ISO 8859-2 szerint „%6”.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds the control character U+%4 at character %5, which is not text.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) a(z) %5. karakter a U+%4 vezérlőkarakter, ami nem szöveg.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds the control character U+%5 at character %6, which is not text.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) a(z) %6. karakter a U+%5 vezérlőkarakter, ami nem szöveg.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds %4 characters, but the invoice takes at most %5.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) %4 karakter áll, de a számla legfeljebb %5 karaktert fogad el.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds %5 characters, but the invoice takes at most %6.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) %5 karakter áll, de a számla legfeljebb %6 karaktert fogad el.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds %4, outside what the invoice takes (from -%5 to %5).</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) %4 áll, ami kívül esik azon, amit a számla elfogad (-%5 és %5 között).</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds %5, outside what the invoice takes (from -%6 to %6).</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) %5 áll, ami kívül esik azon, amit a számla elfogad (-%6 és %6 között).</translation>
    </message>
    <message>
        <source>The database server did not tell the session of this workstation.</source>
        <translation>Az adatbázis-kiszolgáló nem adta meg ennek a munkaállomásnak a munkamenetét.</translation>
    </message>
    <message>
        <source>Order %1 is marked imported: its invoice is %2.</source>
        <translation>A(z) %1 megrendelés importáltként van megjelölve: a számlája a(z) %2.</translation>
    </message>
    <message>
        <source>Order %1 is ready to import again: its import stopped before its invoice was saved.</source>
        <translation>A(z) %1 megrendelés újra importálható: az importálása a számlája mentése előtt megszakadt.</translation>
    </message>
    <message>
        <source>Order %1 is marked as being imported, and its invoice could not be looked for: %2</source>
        <translation>A(z) %1 megrendelés importálás alatt állóként van megjelölve, és a számláját nem sikerült megkeresni: %2</translation>
    </message>
    <message>
        <source>Order %1 was imported already: its invoice is %2.</source>
        <translation>A(z) %1 megrendelést már importálták: a számlája a(z) %2.</translation>
    </message>
    <message>
        <source>Order %1 is being imported on the workstation %2 (user %3).</source>
        <translation>A(z) %1 megrendelést éppen importálják a(z) %2 munkaállomáson (felhasználó: %3).</translation>
    </message>
    <message>
        <source>The order was given back while this workstation imported it (the database server had lost this workstation&apos;s session), so its invoice was not saved. Import it again.</source>
        <translation>A megrendelést visszaadták, miközben ez a munkaállomás importálta (az adatbázis-kiszolgáló elveszítette ennek a munkaállomásnak a munkamenetét), ezért a számlája nem lett mentve. Importálja újra.</translation>
    </message>
    <message>
        <source>Order %1 is marked as being imported, and whether its import still runs could not be told: %2</source>
        <translation>A(z) %1 megrendelés importálás alatt állóként van megjelölve, és nem sikerült megállapítani, hogy fut-e még az importálása: %2</translation>
    </message>
    <message>
        <source>Order %1 has been marked as being imported since an earlier version of the program, and several invoices of its order number and customer were made of no other order (%2): the program cannot tell which one is its own, so it leaves the order as it is.</source>
        <translation>A(z) %1 megrendelés a program egy korábbi változata óta importálás alatt állóként van megjelölve, és a rendelésszámával és vevőjével több olyan számla is van, amely egyetlen más megrendelésből sem készült (%2): a program nem tudja eldönteni, melyik az övé, ezért a megrendelést változatlanul hagyja.</translation>
    </message>
    <message>
        <source>Order %1 has been marked as being imported since an earlier version of the program, and without an order number its invoice cannot be looked for, so the program leaves the order as it is.</source>
        <translation>A(z) %1 megrendelés a program egy korábbi változata óta importálás alatt állóként van megjelölve, és rendelésszám nélkül a számlája nem kereshető meg, ezért a program a megrendelést változatlanul hagyja.</translation>
    </message>
    <message>
        <source>Order %1 is marked as being imported, and its invoice %2 could not be recorded: %3</source>
        <translation>A(z) %1 megrendelés importálás alatt állóként van megjelölve, és a(z) %2 számláját nem sikerült feljegyezni: %3</translation>
    </message>
    <message>
        <source>Order %1: the text in column %2 (%3) holds the replacement character U+FFFD, which stands for characters that could not be read: &quot;%4&quot;.</source>
        <translation>A(z) %1 megrendelés %2 oszlopának (%3) szövegében az U+FFFD helyettesítő karakter áll, amely olvashatatlan karakterek helyén szerepel: „%4”.</translation>
    </message>
    <message>
        <source>Order %1, %2: the text in column %3 (%4) holds the replacement character U+FFFD, which stands for characters that could not be read: &quot;%5&quot;.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopának (%4) szövegében az U+FFFD helyettesítő karakter áll, amely olvashatatlan karakterek helyén szerepel: „%5”.</translation>
    </message>
    <message>
        <source>Order %1: column %2 (%3) holds text that is UTF-8 only in part, so its encoding cannot be told: &quot;%4&quot; in Windows-1250, &quot;%5&quot; as UTF-8.</source>
        <translation>A(z) %1 megrendelés %2 oszlopában (%3) csak részben UTF-8 kódolású szöveg áll, ezért nem dönthető el a kódolása: Windows-1250 szerint „%4”, UTF-8 szerint „%5”.</translation>
    </message>
    <message>
        <source>Order %1, %2: column %3 (%4) holds text that is UTF-8 only in part, so its encoding cannot be told: &quot;%5&quot; in Windows-1250, &quot;%6&quot; as UTF-8.</source>
        <translation>A(z) %1 megrendelés %2 %3 oszlopában (%4) csak részben UTF-8 kódolású szöveg áll, ezért nem dönthető el a kódolása: Windows-1250 szerint „%5”, UTF-8 szerint „%6”.</translation>
    </message>
    <message>
        <source>the order is no longer marked as being imported there.</source>
        <translation>a megrendelés ott már nincs importálás alatt állóként megjelölve.</translation>
    </message>
    <message>
        <source>Order %1 stays marked as being imported until the program can read whether its invoice was stored; then it is marked imported, or given back as ready to import, by itself.</source>
        <translation>A(z) %1 megrendelés addig marad importálás alatt állóként megjelölve, amíg a program ki nem tudja olvasni, hogy a számlája tárolódott-e; ezután magától importáltként jelölődik meg, vagy újra importálhatóvá válik.</translation>
    </message>
</context>
<context>
    <name>Partner</name>
    <message>
        <source>Both</source>
        <translation>Mindkettő</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Szállító</translation>
    </message>
    <message>
        <source>Buyer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>There is no database connection.</source>
        <translation>Nincs adatbázis-kapcsolat.</translation>
    </message>
    <message>
        <source>Partner list</source>
        <translation>Partnerek</translation>
    </message>
    <message>
        <source>Partner editor</source>
        <translation>Partner szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>The currency &quot;%1&quot; chosen as the default of the partner &quot;%2&quot; was deleted on another workstation, so the partner was not saved. Choose another default currency.</source>
        <translation>A(z) „%2” partner alapértelmezett pénznemének választott „%1” pénznemet egy másik munkaállomáson törölték, ezért a partner nem lett mentve. Válasszon másik alapértelmezett pénznemet.</translation>
    </message>
    <message>
        <source>The country &quot;%1&quot; of the partner &quot;%2&quot; was deleted on another workstation, so the partner was not saved. Choose another country.</source>
        <translation>A(z) „%2” partner „%1” országát egy másik munkaállomáson törölték, ezért a partner nem lett mentve. Válasszon másik országot.</translation>
    </message>
</context>
<context>
    <name>PartnerItemEditorNGDlg</name>
    <message>
        <source>Partner editor</source>
        <translation>Partner szerkesztése</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Általános</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Type:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Típus:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Name:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Név:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Tax number:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Adószám:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Bank account number:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Bankszámlaszám:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Phone number:</source>
        <translation>Telefonszám:</translation>
    </message>
    <message>
        <source>Fax number:</source>
        <translation>Faxszám:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Default currency:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Alapértelmezett pénznem:&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Default payment due date:</source>
        <translation>Alapértelmezett fizetési határidő:</translation>
    </message>
    <message>
        <source> day</source>
        <translation> nap</translation>
    </message>
    <message>
        <source>Default discount rate:</source>
        <translation>Alapértelmezett kedvezmény:</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Default document copy count:</source>
        <translation>Alapértelmezett példányszám:</translation>
    </message>
    <message>
        <source> pcs</source>
        <translation> db</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Cím</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Country&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Ország&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Postalcode&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Irányítószám&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Település</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Street name*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Közterület neve*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Category&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Jellege&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Number*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Házszám*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>District</source>
        <translation>Kerület</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Épület</translation>
    </message>
    <message>
        <source>Stair</source>
        <translation>Lépcsőház</translation>
    </message>
    <message>
        <source>Floor</source>
        <translation>Emelet</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Ajtó</translation>
    </message>
</context>
<context>
    <name>Payment Method</name>
    <message>
        <source>Payment Method List</source>
        <translation>Fizetési módok</translation>
    </message>
    <message>
        <source>Payment Method Editor</source>
        <translation>Fizetési mód szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>PropertyType</name>
    <message>
        <source>Undefined</source>
        <translation>Nincs megadva</translation>
    </message>
    <message>
        <source>Text/String</source>
        <translation>Szöveg</translation>
    </message>
    <message>
        <source>Integer</source>
        <translation>Egész szám</translation>
    </message>
    <message>
        <source>Double float</source>
        <translation>Tört szám</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Dátum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Időpont</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Mappa</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Meghajtó</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Ismeretlen</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Default TAX policy</source>
        <comment>Basic</comment>
        <translation>Alapértelmezett adózás</translation>
    </message>
    <message>
        <source>&apos;EVA&apos; TAX policy</source>
        <comment>Basic</comment>
        <translation>EVA szerinti adózás</translation>
    </message>
    <message>
        <source>&apos;KATA&apos; TAX policy</source>
        <comment>Basic</comment>
        <translation>KATA szerinti adózás</translation>
    </message>
    <message>
        <source>&apos;KIVA&apos; TAX policy</source>
        <comment>Basic</comment>
        <translation>KIVA szerinti adózás</translation>
    </message>
    <message>
        <source>Reverse TAX policy</source>
        <comment>Basic</comment>
        <translation>Fordított adózás</translation>
    </message>
    <message>
        <source>Base64 encoder</source>
        <comment>Basic</comment>
        <translation>Base64 kódolás</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <comment>Basic</comment>
        <translation>Hexadecimális</translation>
    </message>
    <message>
        <source>Message Digest encoder</source>
        <comment>Basic</comment>
        <translation>Üzenetkivonat kódolás</translation>
    </message>
    <message>
        <source>Unsecured</source>
        <comment>Basic</comment>
        <translation>Titkosítatlan</translation>
    </message>
    <message>
        <source>Could not start SQL transaction</source>
        <translation>Az SQL tranzakció nem indítható</translation>
    </message>
    <message>
        <source>Could not commit SQL transaction</source>
        <translation>Az SQL tranzakció nem véglegesíthető</translation>
    </message>
    <message>
        <source>%1: doesn&apos;t exists</source>
        <translation>%1: nem létezik</translation>
    </message>
    <message>
        <source>Could not execute SQL script:
%1</source>
        <translation>Az SQL parancs nem hajtható végre:
%1</translation>
    </message>
    <message>
        <source>Yes</source>
        <comment>Basic</comment>
        <translation>Igen</translation>
    </message>
    <message>
        <source>No</source>
        <comment>Basic</comment>
        <translation>Nem</translation>
    </message>
    <message>
        <source>True</source>
        <comment>Basic</comment>
        <translation>Igaz</translation>
    </message>
    <message>
        <source>False</source>
        <comment>Basic</comment>
        <translation>Hamis</translation>
    </message>
    <message>
        <source>New invoice</source>
        <comment>Basic</comment>
        <translation>Új számla</translation>
    </message>
    <message>
        <source>Payment reminder</source>
        <comment>Basic</comment>
        <translation>Fizetési emlékeztető</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>Main</comment>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Invalid authentication:
Wrong username and/or password!</source>
        <comment>Main</comment>
        <translation>Sikertelen azonosítás:
Hibás felhasználónév és/vagy jelszó!</translation>
    </message>
    <message>
        <source>Critical error</source>
        <comment>Base</comment>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>Information</source>
        <comment>Base</comment>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Password can not be empty!</source>
        <comment>User</comment>
        <translation>A jelszó nem lehet üres!</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>Base</comment>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Cancellation is not allowed!</source>
        <translation>A sztornózás nem engedélyezett!</translation>
    </message>
    <message>
        <source>Creation date can not be less than %1!</source>
        <comment>Basic</comment>
        <translation>A kiállítás dátuma nem lehet korábbi, mint %1!</translation>
    </message>
    <message>
        <source>The registration of NAV Online Invoice is missing!</source>
        <translation>Hiányzik a NAV Online Számla regisztráció!</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>Normal document</source>
        <comment>Document</comment>
        <translation>Normál bizonylat</translation>
    </message>
    <message>
        <source>Cancelled document</source>
        <comment>Document</comment>
        <translation>Sztornózott bizonylat</translation>
    </message>
    <message>
        <source>Document to refir</source>
        <comment>Document</comment>
        <translation>Sztornó bizonylat</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Format of the document is invalid!</source>
        <translation>A bizonylat formátuma érvénytelen!</translation>
    </message>
    <message>
        <source>Inv</source>
        <translation>Szla</translation>
    </message>
    <message>
        <source>Creation date can not be greater than current date!</source>
        <comment>Basic</comment>
        <translation>A kiállítás dátuma nem lehet későbbi a mai napnál!</translation>
    </message>
    <message>
        <source>Unsecured, password sent unencrypted</source>
        <comment>Basic</comment>
        <translation>Titkosítatlan, a jelszó titkosítás nélkül megy</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Invalid taxnumber</source>
        <translation>Érvénytelen adószám</translation>
    </message>
    <message>
        <source>This Hungarian tax-number does not exist:

 </source>
        <translation>Ez a magyar adószám nem létezik:

 </translation>
    </message>
    <message>
        <source>Failed retrive VAT rate #%1 (it does not exists in the database)</source>
        <translation>A(z) %1. számú áfakulcs nem olvasható be (nincs az adatbázisban).</translation>
    </message>
    <message>
        <source>Failed to execute SQL query for retriving VAT rate #%1:
%2</source>
        <translation>A(z) %1. számú áfakulcs lekérdezése nem sikerült:
%2</translation>
    </message>
    <message>
        <source>partner with id #%1 not found</source>
        <translation>A(z) %1 azonosítójú partner nem található</translation>
    </message>
    <message>
        <source> building</source>
        <translation> épület</translation>
    </message>
    <message>
        <source> stair </source>
        <translation> lépcsőház </translation>
    </message>
    <message>
        <source> floor</source>
        <translation> emelet</translation>
    </message>
    <message>
        <source> door</source>
        <translation> ajtó</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Search Documents</source>
        <translation>Bizonylatok keresése</translation>
    </message>
</context>
<context>
    <name>SearchDlg</name>
    <message>
        <source>Search</source>
        <translation>Keresés</translation>
    </message>
</context>
<context>
    <name>SearchWidget</name>
    <message>
        <source>Form</source>
        <translation>Keresés</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Frissítés</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportálás...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>SmtpClient</name>
    <message>
        <source>The connection to the mail server %1 is not encrypted, so the password is not sent over it. Choose SSL/TLS or STARTTLS as the secured connection in the settings; only if the server offers neither, choose &quot;%2&quot;.</source>
        <translation>A(z) %1 levelezőkiszolgálóval létesített kapcsolat nem titkosított, ezért a program nem küldi el rajta a jelszót. A beállításokban titkosított kapcsolatként válassza az SSL/TLS vagy a STARTTLS lehetőséget; csak ha a kiszolgáló egyiket sem kínálja, válassza ezt: „%2”.</translation>
    </message>
    <message>
        <source>The mail server %1 requires an encrypted connection: choose STARTTLS (or SSL/TLS) as the secured connection in the settings.</source>
        <translation>A(z) %1 levelezőkiszolgáló titkosított kapcsolatot kér: a beállításokban titkosított kapcsolatként válassza a STARTTLS (vagy az SSL/TLS) lehetőséget.</translation>
    </message>
    <message>
        <source>The connection to the mail server %1 was lost while the mail was being sent, before the server confirmed it: the mail was not sent.</source>
        <translation>A(z) %1 levelezőkiszolgálóval a kapcsolat a levél küldése közben megszakadt, mielőtt a kiszolgáló visszaigazolta volna: a levél nem ment el.</translation>
    </message>
    <message>
        <source>The mail server %1 did not answer in %2 seconds, so the mail was not sent.</source>
        <translation>A(z) %1 levelezőszerver %2 másodperc alatt nem válaszolt, ezért a levél nem ment el.</translation>
    </message>
    <message>
        <source>The mail server %1 took the mail but did not confirm it in %2 seconds: it may not have been delivered.</source>
        <translation>A(z) %1 levelezőszerver átvette a levelet, de %2 másodperc alatt nem igazolta vissza: lehet, hogy nem kézbesítette.</translation>
    </message>
    <message>
        <source>The mail server %1 does not speak an encrypted connection on port %2: check the port and the secured connection in the settings.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton nem használ titkosított kapcsolatot: ellenőrizze a beállításokban a portot és a biztonságos kapcsolat típusát.</translation>
    </message>
    <message>
        <source>The mail server %1 does not offer STARTTLS on port %2: check the port and the secured connection in the settings.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton nem kínál STARTTLS-t: ellenőrizze a beállításokban a portot és a biztonságos kapcsolat típusát.</translation>
    </message>
    <message>
        <source>The certificate of the mail server %1 is not one this computer trusts for that name, so nothing was sent to it.</source>
        <translation>A(z) %1 levelezőszerver tanúsítványa ehhez a névhez nem megbízható ezen a gépen, ezért semmi sem ment el neki.</translation>
    </message>
    <message>
        <source>The mail server %1 did not answer on port %2 in %3 seconds, so the mail was not sent. Check the port and the secured connection in the settings: a port for SSL/TLS (usually 465) does not answer a connection without it.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton %3 másodperc alatt nem válaszolt, ezért a levél nem ment el. Ellenőrizze a beállításokban a portot és a biztonságos kapcsolat típusát: az SSL/TLS-es port (általában a 465-ös) nem válaszol a nélküle érkező kapcsolatra.</translation>
    </message>
    <message>
        <source>The mail server %1 did not answer on port %2 in %3 seconds, so the mail was not sent. Check the server and the port in the settings.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton %3 másodperc alatt nem válaszolt, ezért a levél nem ment el. Ellenőrizze a beállításokban a szervert és a portot.</translation>
    </message>
    <message>
        <source>The mail server %1 refused the connection on port %2: no mail server listens there. Check the server and the port in the settings.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton elutasította a kapcsolatot: ott nem fogad levelet szerver. Ellenőrizze a beállításokban a szervert és a portot.</translation>
    </message>
    <message>
        <source>The mail server %1 was not found: check its name in the settings.</source>
        <translation>A(z) %1 levelezőszerver nem található: ellenőrizze a nevét a beállításokban.</translation>
    </message>
    <message>
        <source>The mail server %1 could not be reached on port %2: check the network connection, and the server and the port in the settings.</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton nem érhető el: ellenőrizze a hálózati kapcsolatot, és a beállításokban a szervert és a portot.</translation>
    </message>
    <message>
        <source>The mail server %1 refused the connection on port %2, answering: %3</source>
        <translation>A(z) %1 levelezőszerver a(z) %2 porton elutasította a kapcsolatot, válasza: %3</translation>
    </message>
    <message>
        <source>The mail server %1 did not accept the login of %2, answering: %3. Check the user name and the password in the settings.</source>
        <translation>A(z) %1 levelezőszerver nem fogadta el %2 bejelentkezését, válasza: %3. Ellenőrizze a beállításokban a felhasználónevet és a jelszót.</translation>
    </message>
    <message>
        <source>The mail server %1 takes mail only after a login, answering: %2. Fill in the user name and the password in the settings.</source>
        <translation>A(z) %1 levelezőszerver csak bejelentkezés után fogad levelet, válasza: %2. Adja meg a beállításokban a felhasználónevet és a jelszót.</translation>
    </message>
    <message>
        <source>The mail server %1 refused the sender address %2, answering: %3</source>
        <translation>A(z) %1 levelezőszerver elutasította a(z) %2 feladócímet, válasza: %3</translation>
    </message>
    <message>
        <source>The mail server %1 refused the recipient %2, answering: %3</source>
        <translation>A(z) %1 levelezőszerver elutasította a(z) %2 címzettet, válasza: %3</translation>
    </message>
    <message>
        <source>The mail server %1 did not accept the mail, answering: %2</source>
        <translation>A(z) %1 levelezőszerver nem fogadta el a levelet, válasza: %2</translation>
    </message>
    <message>
        <source>The mail was not sent: %1</source>
        <translation>A levél nem ment el: %1</translation>
    </message>
    <message>
        <source>The connection to the mail server %1 on port %2 failed, so the mail was not sent.</source>
        <translation>A kapcsolat a(z) %1 levelezőszerverrel a(z) %2 porton nem sikerült, ezért a levél nem ment el.</translation>
    </message>
    <message>
        <source>The login to the mail server %1 failed, so the mail was not sent.</source>
        <translation>A bejelentkezés a(z) %1 levelezőszerverre nem sikerült, ezért a levél nem ment el.</translation>
    </message>
    <message>
        <source>The mail server %1 did not take the mail.</source>
        <translation>A(z) %1 levelezőszerver nem vette át a levelet.</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <source>Storage</source>
        <translation>Raktár</translation>
    </message>
    <message>
        <source>Cost Centre</source>
        <translation>Költséghely</translation>
    </message>
    <message>
        <source>Storage list</source>
        <translation>Raktárak és költséghelyek</translation>
    </message>
    <message>
        <source>Storage editor</source>
        <translation>Raktár vagy költséghely szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>TB::AbstractItemEditorDlg</name>
    <message>
        <source>%1 can be at most %2 characters long!</source>
        <translation>%1 legfeljebb %2 karakter hosszú lehet!</translation>
    </message>
    <message>
        <source>Invalid input data</source>
        <translation>Érvénytelen adatok</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has changes that are not saved. Close the window and discard them?</source>
        <translation>A(z) „%1” ablakban mentetlen módosítások vannak. Bezárja az ablakot, és elveti őket?</translation>
    </message>
</context>
<context>
    <name>TB::AbstractItemListDlg</name>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do your really want to delete the selected item?</source>
        <translation>Valóban törli a kiválasztott elemet?</translation>
    </message>
    <message>
        <source>The record was not saved: the database changed no row.</source>
        <translation>A rekord nem lett mentve: az adatbázis egyetlen sort sem módosított.</translation>
    </message>
    <message>
        <source>The record was not deleted: it is no longer in the database; another workstation may have deleted it.</source>
        <translation>A rekord nem lett törölve: már nincs az adatbázisban; lehet, hogy egy másik munkaállomás törölte.</translation>
    </message>
    <message>
        <source>The editor opens again with the record as it is stored now and with your changes to the fields you edited: check them and save again.</source>
        <translation>A szerkesztő újra megnyílik a tárolt adatokkal és az Ön által módosított mezők értékeivel: ellenőrizze őket, és mentse újra.</translation>
    </message>
    <message>
        <source>The list shows the record as it is stored now: edit it again.</source>
        <translation>A lista a jelenleg tárolt adatokat mutatja: szerkessze újra.</translation>
    </message>
    <message>
        <source>The record was deleted on another workstation; it is taken off the list.</source>
        <translation>Ezt a rekordot egy másik munkaállomáson törölték; lekerül a listáról.</translation>
    </message>
    <message>
        <source>Deleted on another workstation</source>
        <translation>Másik munkaállomáson törölték</translation>
    </message>
    <message>
        <source>Changed on another workstation</source>
        <translation>Másik munkaállomáson módosították</translation>
    </message>
</context>
<context>
    <name>TB::AuditExport2013</name>
    <message>
        <source>Unable to write %1</source>
        <translation>Nem sikerült írni: %1</translation>
    </message>
</context>
<context>
    <name>TB::AutoInvoiceItemEditorDlg</name>
    <message>
        <source>You should select a customer!</source>
        <translation>Válasszon vevőt!</translation>
    </message>
    <message>
        <source>You should select an invoice pattern!</source>
        <translation>Válasszon számlamintát!</translation>
    </message>
    <message>
        <source>There is no invoice pattern to choose yet. Make one at Documents &gt; New &gt; Pattern, with the lines the invoices repeat, and save it; then choose it here.</source>
        <translation>Még nincs választható számlaminta. Készítsen egyet a Bizonylatok &gt; Új &gt; Minta menüpontban a számlákon ismétlődő tételekkel, mentse el, majd itt válassza ki.</translation>
    </message>
</context>
<context>
    <name>TB::CipherKeys</name>
    <message>
        <source>%1: the stored value cannot be read on this workstation, because it was saved with another key file. Copy the key file %2 from the workstation that saved it, or enter the value again.</source>
        <translation>%1: a tárolt érték ezen a munkaállomáson nem olvasható, mert másik kulcsfájllal mentették. Másolja át a(z) %2 kulcsfájlt arról a munkaállomásról, amelyen mentették, vagy adja meg újra az értéket.</translation>
    </message>
    <message>
        <source>%1: the stored value was changed after it was saved, so it is not used. Enter the value again.</source>
        <translation>%1: a tárolt értéket a mentése után megváltoztatták, ezért a program nem használja. Adja meg újra az értéket.</translation>
    </message>
    <message>
        <source>%1: the stored value cannot be read, because the OpenSSL library (libcrypto) cannot be loaded.</source>
        <translation>%1: a tárolt érték nem olvasható, mert az OpenSSL könyvtár (libcrypto) nem tölthető be.</translation>
    </message>
    <message>
        <source>The key file %1 cannot be written: %2</source>
        <translation>A(z) %1 kulcsfájl nem írható: %2</translation>
    </message>
    <message>
        <source>The stored passwords and keys of the database are enciphered with its key %1, made on the workstation &quot;%2&quot; on %3, and this workstation does not hold it: they cannot be used or stored anew here. Copy the key file %4 from that workstation into the folder %5 of this one (readable by its owner only), then try again.</source>
        <translation>Az adatbázisban tárolt jelszavak és kulcsok az adatbázis %1 kulcsával vannak titkosítva, amelyet a(z) „%2” munkaállomás készített %3-kor, és ez a munkaállomás nem rendelkezik vele: itt sem használni, sem újra tárolni nem lehet őket. Másolja át a(z) %4 kulcsfájlt arról a munkaállomásról ennek a(z) %5 mappájába (csak a tulajdonosa olvashassa), majd próbálja újra.</translation>
    </message>
    <message>
        <source>The key file %1 of the stored passwords and keys of the database can be read by other users of this computer, and this user cannot make it readable by its owner only, so it is not used. Have its owner make it so (for example: chmod 600 %1), then try again.</source>
        <translation>Az adatbázisban tárolt jelszavak és kulcsok %1 kulcsfájlját a számítógép más felhasználói is olvashatják, és ez a felhasználó nem tudja csak a tulajdonosa számára olvashatóvá tenni, ezért a program nem használja. Kérje meg a tulajdonosát, hogy tegye azzá (például: chmod 600 %1), majd próbálja újra.</translation>
    </message>
    <message>
        <source>If no copy of the file is left anywhere, an administrator can start afresh with a new key in System &gt; Settings (&quot;Start afresh with a new key...&quot;); the stored passwords and keys are then entered again.</source>
        <translation>Ha a fájlnak sehol sem maradt másolata, egy rendszergazda a Rendszer &gt; Beállítások ablakban új kulccsal újrakezdheti („Újrakezdés új kulccsal...”); a tárolt jelszavakat és kulcsokat ezután újra meg kell adni.</translation>
    </message>
    <message>
        <source>The stored passwords and keys of the database are enciphered with its key %1, made on this workstation (&quot;%2&quot;) on %3, but its key file %4 is no longer in the folder %5: they cannot be used or stored anew here. Restore the file from a backup, or copy it from another workstation of this database (readable by its owner only), then try again.</source>
        <translation>Az adatbázisban tárolt jelszavak és kulcsok az adatbázis %1 kulcsával vannak titkosítva, amelyet ez a munkaállomás („%2”) készített %3-kor, de a(z) %4 kulcsfájlja már nincs a(z) %5 mappában: itt sem használni, sem újra tárolni nem lehet őket. Állítsa vissza a fájlt egy biztonsági mentésből, vagy másolja át az adatbázis egy másik munkaállomásáról (csak a tulajdonosa olvashassa), majd próbálja újra.</translation>
    </message>
    <message>
        <source>The key file %1 of the stored passwords and keys of the database is in the folder %2, but it is damaged: it does not hold the database&apos;s key %3, so the stored passwords and keys cannot be used or stored anew here. Replace it with an undamaged copy: restore the file from a backup, or copy it from another workstation of this database (readable by its owner only), then try again.</source>
        <translation>Az adatbázisban tárolt jelszavak és kulcsok %1 kulcsfájlja megvan a(z) %2 mappában, de sérült: nem az adatbázis %3 kulcsát tartalmazza, ezért a tárolt jelszavakat és kulcsokat itt sem használni, sem újra tárolni nem lehet. Cserélje le egy ép példányra: állítsa vissza a fájlt egy biztonsági mentésből, vagy másolja át az adatbázis egy másik munkaállomásáról (csak a tulajdonosa olvashassa), majd próbálja újra.</translation>
    </message>
    <message>
        <source>In the folder %2, in the place of the key file %1 of the stored passwords and keys of the database (its key %3), there is a folder or another entry that is not a file, so it is not used: the stored passwords and keys cannot be used or stored anew here. Remove it and put the key file there (restored from a backup, or copied from another workstation of this database, readable by its owner only), then try again.</source>
        <translation>A(z) %2 mappában az adatbázisban tárolt jelszavak és kulcsok %1 kulcsfájljának (az adatbázis %3 kulcsának) helyén egy mappa vagy más, fájlnak nem számító bejegyzés van, ezért a program nem használja: a tárolt jelszavakat és kulcsokat itt sem használni, sem újra tárolni nem lehet. Távolítsa el, és tegye a helyére a kulcsfájlt (biztonsági mentésből visszaállítva, vagy az adatbázis egy másik munkaállomásáról átmásolva, csak a tulajdonosa olvashassa), majd próbálja újra.</translation>
    </message>
    <message>
        <source>In the folder %2 the key file %1 of the stored passwords and keys of the database (its key %3) is a link to another place; a key file is read only as a file of its own, never through a link, so it is not used: the stored passwords and keys cannot be used or stored anew here. Replace the link with the key file itself (readable by its owner only), then try again.</source>
        <translation>A(z) %2 mappában az adatbázisban tárolt jelszavak és kulcsok %1 kulcsfájlja (az adatbázis %3 kulcsa) egy máshová mutató hivatkozás (link); a program a kulcsfájlt csak önálló fájlként olvassa, hivatkozáson keresztül soha, ezért nem használja: a tárolt jelszavakat és kulcsokat itt sem használni, sem újra tárolni nem lehet. Cserélje le a hivatkozást magára a kulcsfájlra (csak a tulajdonosa olvashassa), majd próbálja újra.</translation>
    </message>
    <message>
        <source>In the folder %2 the key file %1 of the stored passwords and keys of the database (its key %3) cannot be read by this user of the computer, so it is not used: the stored passwords and keys cannot be used or stored anew here. Make it a file of this user, readable by its owner only, then try again.</source>
        <translation>A(z) %2 mappában az adatbázisban tárolt jelszavak és kulcsok %1 kulcsfájlját (az adatbázis %3 kulcsa) a számítógép ezen felhasználója nem tudja olvasni, ezért a program nem használja: a tárolt jelszavakat és kulcsokat itt sem használni, sem újra tárolni nem lehet. Tegye ennek a felhasználónak a fájljává, amelyet csak a tulajdonosa olvashat, majd próbálja újra.</translation>
    </message>
    <message>
        <source>The key file %1 is a link to another place; a key file is read and written only as a file of its own, never through a link, so it is not used. Replace the link with the key file itself (readable by its owner only), then start the program again.</source>
        <translation>A(z) %1 kulcsfájl egy máshová mutató hivatkozás (link); a program a kulcsfájlt csak önálló fájlként olvassa és írja, hivatkozáson keresztül soha, ezért nem használja. Cserélje le a hivatkozást magára a kulcsfájlra (csak a tulajdonosa olvashassa), majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>In the place of the key file %1 there is a folder or another entry that is not a file, so it is not used. Remove it and put the key file there (restored from a backup, readable by its owner only), then start the program again.</source>
        <translation>A(z) %1 kulcsfájl helyén egy mappa vagy más, fájlnak nem számító bejegyzés van, ezért a program nem használja. Távolítsa el, és tegye a helyére a kulcsfájlt (biztonsági mentésből visszaállítva, csak a tulajdonosa olvashassa), majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The key file %1 can be read by other users of this computer, and this user cannot make it readable by its owner only, so it is not used. Have its owner make it so (for example: chmod 600 %1), then start the program again.</source>
        <translation>A(z) %1 kulcsfájlt a számítógép más felhasználói is olvashatják, és ez a felhasználó nem tudja csak a tulajdonosa számára olvashatóvá tenni, ezért a program nem használja. Kérje meg a tulajdonosát, hogy tegye azzá (például: chmod 600 %1), majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The key file %1 is damaged: it is empty, so the keys of the stored passwords and keys are not in it. Restore the file from a backup, then start the program again.</source>
        <translation>A(z) %1 kulcsfájl sérült: üres, így nincsenek benne a tárolt jelszavak és kulcsok kulcsai. Állítsa vissza a fájlt mentésből, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>The key file %1 is damaged: it is cut short or changed, so the keys of the stored passwords and keys cannot all be read from it. Restore the file from a backup, then start the program again.</source>
        <translation>A(z) %1 kulcsfájl sérült: csonka vagy megváltozott, így a tárolt jelszavak és kulcsok kulcsai nem mind olvashatók ki belőle. Állítsa vissza a fájlt mentésből, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>Do you want to go on with new keys? The damaged file is kept as %1; the stored passwords and keys enciphered with its keys will then have to be entered again.</source>
        <translation>Új kulcsokkal folytatja? A sérült fájl %1 néven megmarad; a kulcsaival titkosított tárolt jelszavakat és kulcsokat akkor újra meg kell adni.</translation>
    </message>
    <message>
        <source>The key file %1 could not be set aside as %2, so no new keys are made. Rename or remove it yourself, then start the program again.</source>
        <translation>A(z) %1 kulcsfájlt nem sikerült %2 néven félretenni, ezért a program nem készít új kulcsokat. Nevezze át vagy távolítsa el saját maga, majd indítsa újra a programot.</translation>
    </message>
    <message>
        <source>a link to another place is in its place, and a key file is written only as a file of its own, never through a link</source>
        <translation>a helyén egy máshová mutató hivatkozás (link) van, a program pedig a kulcsfájlt csak önálló fájlként írja, hivatkozáson keresztül soha</translation>
    </message>
    <message>
        <source>a folder or another entry that is not a file is in its place</source>
        <translation>a helyén egy mappa vagy más, fájlnak nem számító bejegyzés van</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <translation>a mappája nem hozható létre</translation>
    </message>
</context>
<context>
    <name>TB::ConnSettingsDlg</name>
    <message>
        <source>Please choose the database file</source>
        <translation>Válassza ki az adatbázisfájlt</translation>
    </message>
    <message>
        <source>SQLITE files (*.sqlite *.db);;All files (*.*)</source>
        <translation>SQLite fájlok (*.sqlite *.db);;Minden fájl (*.*)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
</context>
<context>
    <name>TB::CountryItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid code (2 characters)!</source>
        <translation>Érvénytelen kód (2 karakter)!</translation>
    </message>
</context>
<context>
    <name>TB::CurrencyItemEditorDlg</name>
    <message>
        <source>Symbol can not be empty!</source>
        <translation>A jel nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid code (3 characters)!</source>
        <translation>Érvénytelen kód (3 karakter)!</translation>
    </message>
</context>
<context>
    <name>TB::DocumentEditorDlg</name>
    <message>
        <source>Document saving was aborted by the user!</source>
        <translation>A bizonylat mentését a felhasználó megszakította!</translation>
    </message>
    <message>
        <source>The database did not store the document.</source>
        <translation>Az adatbázis nem tárolta a bizonylatot.</translation>
    </message>
    <message>
        <source>The document is saved, but no folder is set for its automatically saved files.</source>
        <translation>A bizonylat el van mentve, de nincs megadva mappa az automatikusan mentett fájloknak.</translation>
    </message>
    <message>
        <source>The document is saved, but these files were not written:
%1</source>
        <translation>A bizonylat el van mentve, de ezek a fájlok nem készültek el:
%1</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Printing of this copy was correct?</source>
        <translation>A példány nyomtatása rendben volt?</translation>
    </message>
    <message>
        <source>Printing of all pages was correct?</source>
        <translation>Minden oldal nyomtatása rendben volt?</translation>
    </message>
    <message>
        <source>Nothing was printed or counted.</source>
        <translation>Semmi sem lett kinyomtatva, és a nyomtatások száma sem nőtt.</translation>
    </message>
    <message>
        <source>The copy came out.</source>
        <translation>A példány elkészült.</translation>
    </message>
    <message>
        <source>Every copy came out.</source>
        <translation>Minden példány elkészült.</translation>
    </message>
    <message>
        <source>%1 of the %2 copies came out; the others did not.</source>
        <translation>A(z) %2 példányból %1 elkészült, a többi nem.</translation>
    </message>
    <message>
        <source>The printed count did not change.</source>
        <translation>A nyomtatások száma nem változott.</translation>
    </message>
    <message>
        <source>The printed count rose by %1.</source>
        <translation>A nyomtatások száma ennyivel nőtt: %1.</translation>
    </message>
    <message>
        <source>Format of the document is invalid!</source>
        <translation>A bizonylat formátuma érvénytelen!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Document item editor</source>
        <translation>Bizonylattétel szerkesztése</translation>
    </message>
    <message>
        <source>Click on the required button!</source>
        <translation>Kattintson a kívánt gombra!</translation>
    </message>
    <message>
        <source>Select booking year</source>
        <translation>Válassza ki a könyvelési évet</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Megszakítás</translation>
    </message>
    <message>
        <source>&amp;Delete item</source>
        <translation>Tétel &amp;törlése</translation>
    </message>
    <message>
        <source>Date order</source>
        <translation>Megrendelés dátuma</translation>
    </message>
    <message>
        <source>Delivery period</source>
        <translation>Szállítási határidő</translation>
    </message>
    <message>
        <source>Document Editor - Invoice</source>
        <translation>Bizonylatszerkesztő - Számla</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Megjegyzés</translation>
    </message>
    <message>
        <source>Document Editor - Business document</source>
        <translation>Bizonylatszerkesztő - Ügyviteli bizonylat</translation>
    </message>
    <message>
        <source>Document Editor - Pattern</source>
        <translation>Bizonylatszerkesztő - Minta</translation>
    </message>
    <message>
        <source>Name of Pattern</source>
        <translation>Minta neve</translation>
    </message>
    <message>
        <source>Feature unimplemented at:
file:%1
line: %2</source>
        <translation>Nem megvalósított funkció:
fájl:%1
sor: %2</translation>
    </message>
    <message>
        <source>You must select a customer!</source>
        <translation>Válasszon vevőt!</translation>
    </message>
    <message>
        <source>You must set the payment method!</source>
        <translation>Adja meg a fizetési módot!</translation>
    </message>
    <message>
        <source>You must set the currency!</source>
        <translation>Adja meg a pénznemet!</translation>
    </message>
    <message>
        <source>You must select a bank account!</source>
        <translation>Válasszon bankszámlát!</translation>
    </message>
    <message>
        <source>You must select the format of document!</source>
        <translation>Válassza ki a bizonylat formátumát!</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>The document does not contain any item!</source>
        <translation>A bizonylat nem tartalmaz tételt!</translation>
    </message>
    <message>
        <source>To save this document you have to separate the partner&apos;s address!</source>
        <translation>A bizonylat mentéséhez szét kell bontania a partner címét!</translation>
    </message>
    <message>
        <source>The exchange rate of %1 is 1. Do you really want to save the document at this rate?</source>
        <translation>A(z) %1 árfolyama 1. Biztosan ezen az árfolyamon menti a bizonylatot?</translation>
    </message>
    <message>
        <source>Invalid input data</source>
        <translation>Érvénytelen adatok</translation>
    </message>
    <message>
        <source>Saved for continue</source>
        <translation>Mentve folytatásra</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Súlyos hiba</translation>
    </message>
    <message>
        <source>Validation error</source>
        <translation>Ellenőrzési hiba</translation>
    </message>
    <message>
        <source>Please fix/fill in the marked fields!</source>
        <translation>Javítsa/töltse ki a megjelölt mezőket!</translation>
    </message>
    <message>
        <source>The document does not contain any items!</source>
        <translation>A bizonylat nem tartalmaz tételeket!</translation>
    </message>
    <message>
        <source>Do you really want to close the document?</source>
        <translation>Biztosan lezárja a bizonylatot?</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Sikeres mentés</translation>
    </message>
    <message>
        <source>The document was not saved!</source>
        <translation>A bizonylat nincs elmentve!</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Előnézet</translation>
    </message>
    <message>
        <source>The preview shows the document as it was saved last; your changes since are not in it.</source>
        <translation>Az előnézet a bizonylatot a legutóbbi mentés szerint mutatja; az azóta tett módosítások nincsenek benne.</translation>
    </message>
    <message>
        <source>The document does not contain items!</source>
        <translation>A bizonylat nem tartalmaz tételeket!</translation>
    </message>
    <message>
        <source>The document has unsaved changes. Do you really want to close it?</source>
        <translation>A bizonylatnak mentetlen módosításai vannak. Biztosan bezárja?</translation>
    </message>
    <message>
        <source>The invoice %1 is saved, but its notification mail was not sent:
%2</source>
        <translation>A(z) %1 számla mentve, de az értesítő levelet nem sikerült elküldeni:
%2</translation>
    </message>
    <message>
        <source>Mail not sent</source>
        <translation>A levél nem ment el</translation>
    </message>
    <message>
        <source>Execution date!</source>
        <translation>Teljesítés dátuma</translation>
    </message>
    <message>
        <source>Created date</source>
        <translation>Kiállítás dátuma</translation>
    </message>
    <message>
        <source>Prompt date</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>%1 is not a buyer: only partners of the kind buyer or both can be the customer of a document.</source>
        <translation>%1 nem vevő: bizonylat vevője csak vevő vagy mindkettő típusú partner lehet.</translation>
    </message>
    <message>
        <source>Document Editor - Delivery note</source>
        <translation>Bizonylatszerkesztő - Szállítólevél</translation>
    </message>
    <message>
        <source>Document Editor - Pro forma invoice</source>
        <translation>Bizonylatszerkesztő - Proforma számla</translation>
    </message>
    <message>
        <source>Document Editor - Prepayment request</source>
        <translation>Bizonylatszerkesztő - Díjbekérő</translation>
    </message>
    <message>
        <source>The document was not saved</source>
        <translation>A bizonylat nincs mentve</translation>
    </message>
    <message>
        <source>Date execution</source>
        <translation>Teljesítés dátuma</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>%1 changed the customer %2 at %3, after it was chosen: %4. The document was not saved; the customer&apos;s data are read again: check the document and save it again.</source>
        <translation>%1 %3-kor módosította a(z) %2 vevőt, miután kiválasztotta: %4. A bizonylat nem lett mentve; a vevő adatai újra beolvasva: ellenőrizze a bizonylatot, és mentse újra.</translation>
    </message>
    <message>
        <source>Exchange rate, home currency</source>
        <translation>Árfolyam, alap pénznem</translation>
    </message>
    <message>
        <source>Exchange rate, document&apos;s currency</source>
        <translation>Árfolyam, bizonylat pénzneme</translation>
    </message>
</context>
<context>
    <name>TB::DocumentItemEditorDlg</name>
    <message>
        <source>The line&apos;s VAT rate &quot;%1&quot; no longer exists. Choose one of the VAT rates.</source>
        <translation>A tétel „%1” áfakulcsa már nem létezik. Válasszon egyet az áfakulcsok közül.</translation>
    </message>
    <message>
        <source>The VAT rate of the item &quot;%1&quot; no longer exists. Set the item&apos;s VAT rate in the item&apos;s window first.</source>
        <translation>A(z) „%1” cikk áfakulcsa már nem létezik. Előbb állítsa be a cikk áfakulcsát a cikk ablakában.</translation>
    </message>
    <message>
        <source>The item %1 could not be read from the database. The line keeps the code as typed; try again, or choose the item with the &quot;...&quot; button.</source>
        <translation>A(z) %1 cikk nem olvasható be az adatbázisból. A tétel megtartja a beírt kódot; próbálja újra, vagy válassza ki a cikket a „...” gombbal.</translation>
    </message>
    <message>
        <source>No item has the storage code %1. The line keeps the code as typed: choose an item with the &quot;...&quot; button, or fill in the line&apos;s name, unit and price.</source>
        <translation>Nincs %1 raktári kódú cikk. A tétel megtartja a beírt kódot: válasszon cikket a „...” gombbal, vagy töltse ki a tétel nevét, mennyiségi egységét és árát.</translation>
    </message>
</context>
<context>
    <name>TB::DocumentItemListTableModel</name>
    <message>
        <source>Item not found!</source>
        <translation>A cikk nem található!</translation>
    </message>
    <message>
        <source>No item has the storage code %1. The line keeps what was typed into it: type the code of an item, or fill in the line&apos;s name, unit and price.</source>
        <translation>Nincs %1 raktári kódú cikk. A tétel megtartja, amit beírtak: írja be egy cikk kódját, vagy töltse ki a tétel nevét, mennyiségi egységét és árát.</translation>
    </message>
    <message>
        <source>Error during query!</source>
        <translation>Hiba a lekérdezés közben!</translation>
    </message>
    <message>
        <source>The item %1 could not be read from the database. The line keeps what was typed into it; try again.</source>
        <translation>A(z) %1 cikket nem sikerült beolvasni az adatbázisból. A tétel megtartja, amit beírtak; próbálja újra.</translation>
    </message>
    <message>
        <source>Unknown database driver: %1</source>
        <translation>Ismeretlen adatbázis-meghajtó: %1</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>%1. sor: %2</translation>
    </message>
    <message>
        <source>%1: at most the line&apos;s %2 (%3) can be typed, as %1 is the price after the line&apos;s discount. For a higher price, raise %2 first.</source>
        <translation>%1: legfeljebb a sor „%2” értéke (%3) írható be, mert ez a kedvezmény utáni ár. Magasabb árhoz előbb a(z) „%2” értékét emelje meg.</translation>
    </message>
    <message>
        <source>%1: %2 cannot be reached from the line&apos;s %3 (%4) with a discount of at most two decimals. Type the discount into %5 instead.</source>
        <translation>%1: %2 nem érhető el a sor „%3” értékéből (%4) legfeljebb két tizedesjegyű kedvezménnyel. Írja inkább a kedvezményt a(z) „%5” oszlopba.</translation>
    </message>
    <message>
        <source>%1: %2 cannot be reached with the line&apos;s %3 (%4) and a unit price of at most ten decimals. Type the unit price into %5 instead.</source>
        <translation>%1: %2 nem érhető el a sor „%3” értékével (%4) legfeljebb tíz tizedesjegyű egységárral. Írja inkább az egységárat a(z) „%5” oszlopba.</translation>
    </message>
    <message>
        <source>%1: set the line&apos;s %2 first.</source>
        <translation>%1: előbb a sor „%2” értékét adja meg.</translation>
    </message>
    <message>
        <source>%1: the line&apos;s amounts would go beyond %2, the most the tax authority&apos;s invoice data takes.</source>
        <translation>%1: a sor összegei meghaladnák a NAV-nak küldött számlaadatban megengedett legnagyobb értéket (%2).</translation>
    </message>
</context>
<context>
    <name>TB::DocumentListActions</name>
    <message>
        <source>The document was changed on another workstation. The list is refreshed.</source>
        <translation>A bizonylatot közben egy másik munkaállomáson módosították. A lista frissül.</translation>
    </message>
</context>
<context>
    <name>TB::DocumentListsDlg</name>
    <message>
        <source>Critical error</source>
        <translation>Súlyos hiba</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Számla</translation>
    </message>
    <message>
        <source>Business document</source>
        <translation>Bizonylat</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Minta</translation>
    </message>
    <message>
        <source>Opened invoice</source>
        <translation>Nyitott számla</translation>
    </message>
    <message>
        <source>Finished business documents</source>
        <translation>Lezárt bizonylatok</translation>
    </message>
    <message>
        <source>Opened business documents</source>
        <translation>Nyitott bizonylatok</translation>
    </message>
    <message>
        <source>Document patterns</source>
        <translation>Bizonylatminták</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Unable to retrive document:
%1</source>
        <translation>A bizonylat nem olvasható be:
%1</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Nem engedélyezett</translation>
    </message>
    <message>
        <source>The storno documents cannot copied!

Please copy the original document!</source>
        <translation>A sztornó bizonylat nem másolható!

Az eredeti bizonylatot másolja!</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do you really want to cancel the selected document?</source>
        <translation>Valóban sztornózza a kiválasztott bizonylatot?</translation>
    </message>
    <message>
        <source>Invoice To refit: </source>
        <translation>Sztornó számla: </translation>
    </message>
    <message>
        <source>Do you really want to delete the selected document?</source>
        <translation>Valóban törli a kiválasztott bizonylatot?</translation>
    </message>
    <message>
        <source>This document is already payed!</source>
        <translation>A bizonylat már ki van fizetve!</translation>
    </message>
    <message>
        <source>This document is not an invoice!</source>
        <translation>A bizonylat nem számla!</translation>
    </message>
    <message>
        <source>This document is cancelled!</source>
        <translation>A bizonylatot sztornózták!</translation>
    </message>
    <message>
        <source>This document is created to refit!</source>
        <translation>A bizonylat sztornó számla!</translation>
    </message>
    <message>
        <source>Do you really want to set invoice to paid?</source>
        <translation>Valóban kifizetettnek jelöli a számlát?</translation>
    </message>
    <message>
        <source>Itemized export of invoices</source>
        <translation>Számlák tételes exportja</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV fájlok (*.csv)</translation>
    </message>
    <message>
        <source>Invalid file extension</source>
        <translation>Érvénytelen fájlkiterjesztés</translation>
    </message>
    <message>
        <source>Exporting invoices...</source>
        <translation>Számlák exportálása...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Do you really want to send reminders to your customers?</source>
        <translation>Valóban fizetési felszólítást küld az ügyfeleinek?</translation>
    </message>
    <message>
        <source>Sending reminders...</source>
        <translation>Fizetési felszólítások küldése...</translation>
    </message>
    <message>
        <source>Manual send invoice to NAV</source>
        <translation>Számla kézi beküldése a NAV-hoz</translation>
    </message>
    <message>
        <source>This invoice was never queued for the tax authority: it was issued while invoices were not reported (for example in test mode without the test service&apos;s access). &quot;%1&quot; in this menu queues it.</source>
        <translation>Ez a számla nem került a NAV-hoz beküldendők közé: akkor állították ki, amikor a program nem küldött be számlát (például teszt üzemmódban, a teszt szolgáltatás hozzáférése nélkül). Ebben a menüben a(z) „%1” sorba állítja.</translation>
    </message>
    <message>
        <source>Resend invoice to NAV</source>
        <translation>Számla újraküldése a NAV-hoz</translation>
    </message>
    <message>
        <source>Query data of invoice from NAV</source>
        <translation>Számla adatainak lekérdezése a NAV-tól</translation>
    </message>
    <message>
        <source>Send Technical Annulment</source>
        <translation>Technikai érvénytelenítés beküldése</translation>
    </message>
    <message>
        <source>Printing of this copy was correct?</source>
        <translation>A példány nyomtatása rendben volt?</translation>
    </message>
    <message>
        <source>Dou you really want to send this invoice to NAV? Woks only if it was not send at all earlier!</source>
        <translation>Valóban beküldi ezt a számlát a NAV-hoz? Csak akkor működik, ha korábban még egyáltalán nem küldte be!</translation>
    </message>
    <message>
        <source>This invoice is already in the reporting queue with the status %1; it is not queued again.</source>
        <translation>Ez a számla már szerepel a beküldési sorban (állapota: %1), ezért nem kerül újra a sorba.</translation>
    </message>
    <message>
        <source>Do you really want to send again this invoice to Hungarian Tax Authority?</source>
        <translation>Valóban újra beküldi ezt a számlát a NAV-hoz?</translation>
    </message>
    <message>
        <source>Do you really want to update status of this invoice from Hungarian Tax Authority?</source>
        <translation>Valóban lekérdezi a számla állapotát a NAV-tól?</translation>
    </message>
    <message>
        <source>Transaction id</source>
        <translation>Tranzakcióazonosító</translation>
    </message>
    <message>
        <source>Do you really want to send technical annulment of this invoice to Hungarian Tax Authority?</source>
        <translation>Valóban beküldi a számla technikai érvénytelenítését a NAV-hoz?</translation>
    </message>
    <message>
        <source>Export invoice as XML (regenerate)</source>
        <translation>Számla exportálása XML-be (újragenerálva)</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportálás...</translation>
    </message>
    <message>
        <source>XML file (*.xml)</source>
        <translation>XML fájl (*.xml)</translation>
    </message>
    <message>
        <source>Export e-invoice documents (PDF, stored XML, digital HASH)</source>
        <translation>E-számla dokumentumainak exportálása (PDF, tárolt XML, digitális HASH)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>These files were not written:</source>
        <translation>Ezek a fájlok nem készültek el:</translation>
    </message>
    <message>
        <source>Search for export location...</source>
        <translation>Az exportálás helyének kiválasztása...</translation>
    </message>
    <message>
        <source>Export into current directory</source>
        <translation>Exportálás az aktuális mappába</translation>
    </message>
    <message>
        <source>It is not an e-invoice!</source>
        <translation>Ez nem e-számla!</translation>
    </message>
    <message>
        <source>Itemized invoices</source>
        <translation>Tételes számlák</translation>
    </message>
    <message>
        <source>The tax authority already holds the number of this invoice from an earlier report, so it is not sent again. Use &quot;Query data of invoice from NAV&quot; to take over that report.</source>
        <translation>A NAV egy korábbi adatszolgáltatásból már ismeri ennek a számlának a sorszámát, ezért a program nem küldi el újra. A korábbi adatszolgáltatás átvételéhez használja a „Számla adatainak lekérdezése a NAV-tól” menüpontot.</translation>
    </message>
    <message>
        <source>A technical annulment of this invoice was sent, but its answer was lost: it may have reached the tax authority and may be waiting there for approval. If it did, the tax authority refuses a second one.</source>
        <translation>A számla technikai érvénytelenítését a program elküldte, de a válasz elveszett: lehet, hogy megérkezett a NAV-hoz, és ott jóváhagyásra vár. Ha így van, a NAV a másodikat elutasítja.</translation>
    </message>
    <message>
        <source>Do you want to send the technical annulment again?</source>
        <translation>Elküldi újra a technikai érvénytelenítést?</translation>
    </message>
    <message>
        <source>Send invoice to the production service of NAV</source>
        <translation>Számla beküldése a NAV éles szolgáltatásába</translation>
    </message>
    <message>
        <source>The program is in test mode: an invoice that only the tax authority&apos;s test service took is sent to its production service once an administrator has turned the test mode off in the settings (tab &quot;NAV Online Invoice&quot;). Invoices issued in production mode are reported to the production service in test mode too.</source>
        <translation>A program teszt üzemmódban van: a csak a NAV teszt szolgáltatásába beküldött számla akkor küldhető az éles szolgáltatásba, ha egy rendszergazda kikapcsolta a teszt üzemmódot a beállításokban („NAV Online Számla” fül). Az éles üzemmódban kiállított számlákat a program teszt üzemmódban is az éles szolgáltatásba küldi be.</translation>
    </message>
    <message>
        <source>Only an invoice that was reported to the tax authority&apos;s test service alone is sent to its production service this way.</source>
        <translation>Így csak olyan számla küldhető be a NAV éles szolgáltatásába, amelyet kizárólag a NAV teszt szolgáltatásába küldtek be.</translation>
    </message>
    <message>
        <source>This invoice was reported only to the tax authority&apos;s test service. Do you really want to report it to the production service?</source>
        <translation>Ezt a számlát csak a NAV teszt szolgáltatásába küldték be. Valóban beküldi a NAV éles szolgáltatásába?</translation>
    </message>
    <message>
        <source>No invoice of the list is overdue: no reminder was sent.</source>
        <translation>A lista egyik számlája sem lejárt: emlékeztető nem ment ki.</translation>
    </message>
    <message>
        <source>Sending mail is switched off in the settings (tab &quot;E-mail&quot;, &quot;Enable&quot;): no mail was sent.</source>
        <translation>A levélküldés ki van kapcsolva a beállításokban („E-mail” lap, „Bekapcsolva”): nem ment ki levél.</translation>
    </message>
    <message>
        <source>Mail not sent</source>
        <translation>A levél nem ment el</translation>
    </message>
    <message>
        <source>Some mails not sent</source>
        <translation>Néhány levél nem ment el</translation>
    </message>
    <message>
        <source>Select the invoices to send in the list first.</source>
        <translation>Előbb jelölje ki a listában az elküldendő számlákat.</translation>
    </message>
    <message numerus="yes">
        <source>Do you really want to mail the %n selected invoice(s) to their customers, as a copy?</source>
        <translation>
            <numerusform>Valóban elküldi a kijelölt %n számlát a vevőiknek, másolatként?</numerusform>
        </translation>
    </message>
    <message>
        <source>Sending invoices...</source>
        <translation>Számlák küldése...</translation>
    </message>
    <message>
        <source>it is not an issued invoice</source>
        <translation>nem kiállított számla</translation>
    </message>
    <message>
        <source>The tax authority has processed this invoice (its reporting state is &quot;%1&quot;). It is sent again only after its technical annulment has been accepted.</source>
        <translation>A NAV feldolgozta ezt a számlát (beküldési állapota: „%1”). Újra csak akkor küldhető be, ha a technikai érvénytelenítését a NAV elfogadta.</translation>
    </message>
    <message>
        <source>An invoice is sent again only when the tax authority rejected it, when its technical annulment was accepted, or when its invoice data could not be made; this invoice&apos;s reporting state is &quot;%1&quot;.</source>
        <translation>Számla csak akkor küldhető be újra, ha a NAV elutasította, ha a technikai érvénytelenítését elfogadta, vagy ha a számlaadatot nem lehetett előállítani; ennek a számlának a beküldési állapota: „%1”.</translation>
    </message>
    <message>
        <source>An earlier version reported this invoice and did not record to which service. The production service is asked whether it holds the invoice; if it does not, the invoice is reported to it.</source>
        <translation>Ezt a számlát a program egy korábbi változata küldte be, és nem jegyezte fel, melyik szolgáltatásba. A program megkérdezi a NAV éles szolgáltatását, ismeri-e a számlát; ha nem, beküldi oda.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s production service holds this invoice already (transaction id %1): it is followed there, and not sent again.</source>
        <translation>A NAV éles szolgáltatása már ismeri ezt a számlát (tranzakcióazonosító: %1): a program ott követi tovább, és nem küldi be újra.</translation>
    </message>
    <message>
        <source>The tax authority has finished with this invoice (its reporting state is &quot;%1&quot;): its state no longer changes there.</source>
        <translation>A NAV befejezte ennek a számlának a feldolgozását (beküldési állapota: „%1”): az állapota ott már nem változik.</translation>
    </message>
    <message>
        <source>The tax authority no longer lists the invoice: its technical annulment took effect.</source>
        <translation>A NAV már nem tartja nyilván a számlát: a technikai érvénytelenítése érvénybe lépett.</translation>
    </message>
    <message>
        <source>The technical annulment of this invoice is being sent; its outcome is asked for by the program.</source>
        <translation>A számla technikai érvénytelenítésének beküldése folyamatban van; az eredményét a program kérdezi le.</translation>
    </message>
    <message>
        <source>%1 of %2 done.</source>
        <translation>%2 számlából %1 kész.</translation>
    </message>
    <message>
        <source>Stopping after the mail in hand.</source>
        <translation>Az éppen küldött levél után leáll.</translation>
    </message>
    <message numerus="yes">
        <source>Mail is being sent from this window; its server is waited for at most %n second(s) a step. Stop sending after the mail in hand and close the window once its outcome is shown?</source>
        <translation>
            <numerusform>Ebből az ablakból levélküldés folyik; a levelezőszerverre lépésenként legfeljebb %n másodpercig vár. Az éppen küldött levél után leállítja a küldést, és bezárja az ablakot, miután az eredménye megjelent?</numerusform>
        </translation>
    </message>
    <message>
        <source>it is waiting for the tax authority&apos;s answer</source>
        <translation>az adóhatóság válaszára vár</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>A technical annulment is sent only for an invoice that the tax authority has processed, or whose earlier technical annulment it rejected; this invoice&apos;s reporting state is &quot;%1&quot;.</source>
        <translation>Technikai érvénytelenítés csak olyan számláról küldhető, amelyet a NAV feldolgozott, vagy amelynek korábbi technikai érvénytelenítését elutasította; ennek a számlának a beküldési állapota: „%1”.</translation>
    </message>
    <message>
        <source>In test mode invoices are reported to the tax authority&apos;s test service, and its access is not entered, so nothing is queued. An administrator enters it in the settings (tab &quot;NAV Online Invoice&quot;, column &quot;Test service&quot;) or turns the test mode off.</source>
        <translation>Teszt üzemmódban a számlák a NAV teszt szolgáltatásába kerülnek beküldésre, de annak hozzáférési adatai nincsenek megadva, ezért a program semmit sem tesz a beküldési sorba. Rendszergazda adhatja meg őket a beállításokban („NAV Online Számla” fül, „Teszt szolgáltatás” oszlop), vagy kapcsolhatja ki a teszt üzemmódot.</translation>
    </message>
</context>
<context>
    <name>TB::DocumentSearchDlg</name>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Document type</source>
        <translation>Bizonylat típusa</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Év</translation>
    </message>
    <message>
        <source>Document number</source>
        <translation>Bizonylatszám</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Fulfilment</source>
        <translation>Teljesítés</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Kiállítva</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Net Price</source>
        <translation>Nettó ár</translation>
    </message>
    <message>
        <source>VAT Value</source>
        <translation>ÁFA érték</translation>
    </message>
    <message>
        <source>Brutto price</source>
        <translation>Bruttó ár</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Invoice type</source>
        <translation>Számla típusa</translation>
    </message>
    <message>
        <source>Invoice canceled/to Refit</source>
        <translation>Sztornózott/sztornó számla</translation>
    </message>
    <message>
        <source>Date canceled/to Refit</source>
        <translation>Sztornó dátuma</translation>
    </message>
    <message>
        <source>Payed</source>
        <translation>Kifizetve</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Példány</translation>
    </message>
    <message>
        <source>Printed</source>
        <translation>Nyomtatva</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Időbélyeg</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Record Id</source>
        <translation>Rekordazonosító</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>The document was deleted meanwhile.</source>
        <translation>A bizonylatot közben törölték.</translation>
    </message>
    <message>
        <source>Invalid document type!</source>
        <translation>Érvénytelen bizonylattípus!</translation>
    </message>
    <message>
        <source>Invalid document status!</source>
        <translation>Érvénytelen bizonylatállapot!</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Összesen</translation>
    </message>
    <message>
        <source>Summary: %1</source>
        <translation>Összesen: %1</translation>
    </message>
</context>
<context>
    <name>TB::DocumentSearchWidget</name>
    <message>
        <source>Document type</source>
        <translation>Bizonylat típusa</translation>
    </message>
    <message>
        <source>Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Kezdő dátum</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Záró dátum</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Állapot</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Closed document</source>
        <translation>Lezárt bizonylat</translation>
    </message>
</context>
<context>
    <name>TB::DocumentSqlQueryModel</name>
    <message>
        <source>Not Paid</source>
        <translation>Nincs fizetve</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Fizetve</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Év</translation>
    </message>
    <message>
        <source>Invoice number</source>
        <translation>Számlaszám</translation>
    </message>
    <message>
        <source>Document Id</source>
        <translation>Bizonylatszám</translation>
    </message>
    <message>
        <source>E-Invoice</source>
        <translation>E-számla</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Megjegyzés</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Kiállítva</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Document type</source>
        <translation>Bizonylat típusa</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Állapot</translation>
    </message>
    <message>
        <source>Document canceled/to Refit</source>
        <translation>Sztornózott/sztornó bizonylat</translation>
    </message>
    <message>
        <source>Date canceled/to Refit</source>
        <translation>Sztornó dátuma</translation>
    </message>
    <message>
        <source>Payed</source>
        <translation>Fizetve</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Példány</translation>
    </message>
    <message>
        <source>Printed</source>
        <translation>Nyomtatva</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Időbélyeg</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználó</translation>
    </message>
    <message>
        <source>Record Id</source>
        <translation>Rekordazonosító</translation>
    </message>
    <message>
        <source>NAV Online Status</source>
        <translation>NAV Online állapot</translation>
    </message>
    <message>
        <source>NAV Online Message</source>
        <translation>NAV Online üzenet</translation>
    </message>
    <message>
        <source>%1 (test service)</source>
        <translation>%1 (teszt szolgáltatás)</translation>
    </message>
    <message>
        <source>%1, no longer asked</source>
        <translation>%1, a program már nem kérdezi</translation>
    </message>
    <message>
        <source>paused: %1 refused the access</source>
        <translation>szünetel: %1 visszautasította a hozzáférést</translation>
    </message>
    <message>
        <source>waits for the access of the test service to be set</source>
        <translation>a teszt szolgáltatás hozzáférésének megadására vár</translation>
    </message>
    <message>
        <source>waits for the access of the production service to be set</source>
        <translation>az éles szolgáltatás hozzáférésének megadására vár</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TB::ExportWriter</name>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>A(z) %1 fájl nem írható: %2</translation>
    </message>
</context>
<context>
    <name>TB::FileExportDialog</name>
    <message>
        <source>Save File</source>
        <translation>Fájl mentése</translation>
    </message>
    <message>
        <source>export</source>
        <translation>export</translation>
    </message>
</context>
<context>
    <name>TB::GenAutoInvoice</name>
    <message>
        <source>Generate Auto Documents</source>
        <translation>Ismétlődő számlák elkészítése</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Invoice pattern</source>
        <translation>Számlaminta</translation>
    </message>
    <message>
        <source>Registration Id/Code</source>
        <translation>Rendszám/azonosító</translation>
    </message>
    <message>
        <source>Order Id</source>
        <translation>Megrendelésszám</translation>
    </message>
    <message>
        <source>Reference number</source>
        <translation>Hivatkozási szám</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Gyakoriság</translation>
    </message>
    <message>
        <source>Next creation</source>
        <translation>Következő számlázás</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Időbélyeg</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználó</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>Do you want to generate the selected auto invoices?</source>
        <translation>Elkészíti a kiválasztott ismétlődő számlákat?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>To save the document you have to separate the partner&apos;s address!</source>
        <translation>A bizonylat mentéséhez a partner címét tagolni kell!</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Tick where the invoices go: &quot;%1&quot;, &quot;%2&quot; or both.</source>
        <translation>Jelölje be, hová kerüljenek a számlák: „%1”, „%2” vagy mindkettő.</translation>
    </message>
    <message>
        <source>Copy %1 of the invoice %2 was not printed or counted.</source>
        <translation>A(z) %2 számla %1. példánya nem lett kinyomtatva, és nyomtatottnak sem számít.</translation>
    </message>
    <message>
        <source>Copy %1 of the invoice %2 was not printed; it is counted as printed, as the run saves the invoice&apos;s files.</source>
        <translation>A(z) %2 számla %1. példánya nem lett kinyomtatva; nyomtatottnak számít, mert a futás elmenti a számla fájljait.</translation>
    </message>
    <message numerus="yes">
        <source>%n invoice(s) generated:</source>
        <translation>
            <numerusform>%n számla készült el:</numerusform>
        </translation>
    </message>
    <message>
        <source>No invoice was generated: each selected definition was skipped, as it was generated meanwhile, its pattern has no lines or its customer was not found.</source>
        <translation>Egy számla sem készült el: a kiválasztott ismétlődő számlák mind kimaradtak, mert időközben elkészültek, a mintájuknak nincs tétele, vagy a vevőjük nem található.</translation>
    </message>
    <message>
        <source>There are no auto invoices in the system!</source>
        <translation>Nincs ismétlődő számla a rendszerben!</translation>
    </message>
    <message>
        <source>There are no auto invoices to bind customers with these conditions in the system!</source>
        <translation>Ezekkel a feltételekkel egy ismétlődő számla sincs a rendszerben!</translation>
    </message>
    <message>
        <source>These invoices were generated, but their mail to the customer could not be sent.</source>
        <translation>Ezek a számlák elkészültek, de a vevőnek szóló levelüket nem sikerült elküldeni.</translation>
    </message>
    <message numerus="yes">
        <source>The run was stopped as the program quits: %n selected definition(s) were not generated yet. The next run generates them.</source>
        <translation>
            <numerusform>A futás leállt, mert a program kilép: %n kiválasztott ismétlődő számla még nem készült el; a következő futás elkészíti.</numerusform>
        </translation>
    </message>
    <message>
        <source>These recurring invoices were not made:</source>
        <translation>Ezek az ismétlődő számlák nem készültek el:</translation>
    </message>
</context>
<context>
    <name>TB::GenAutoInvoiceSearchWidget</name>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Minta</translation>
    </message>
    <message>
        <source>Generate next (year)</source>
        <translation>Következő számlázás (év)</translation>
    </message>
    <message>
        <source>Generate next (month)</source>
        <translation>Következő számlázás (hónap)</translation>
    </message>
</context>
<context>
    <name>TB::GetPartnerResultPage</name>
    <message>
        <source>Partner data was successfully retrived!&lt;br&gt;&lt;br&gt;Please ensure that the retrived data is correct and if it is,&lt;br&gt;save the partner after clicking the Finish button.&lt;br&gt;&lt;hr&gt;Partner name: %1&lt;br&gt;Partner address: %2</source>
        <translation>A partner adatai megérkeztek!&lt;br&gt;&lt;br&gt;Ellenőrizze, hogy helyesek-e, és ha igen,&lt;br&gt;a Befejezés gomb után mentse a partnert.&lt;br&gt;&lt;hr&gt;Partner neve: %1&lt;br&gt;Partner címe: %2</translation>
    </message>
    <message>
        <source>Partner data was successfully retrived!&lt;br&gt;&lt;br&gt;Please ensure that the retrived data is correct and select the used address.&lt;br&gt;Save the partner after clicking the Finish button.&lt;br&gt;&lt;hr&gt;Partner name: %1&lt;br&gt;</source>
        <translation>A partner adatai megérkeztek!&lt;br&gt;&lt;br&gt;Ellenőrizze, hogy helyesek-e, és válassza ki a használt címet.&lt;br&gt;A Befejezés gomb után mentse a partnert.&lt;br&gt;&lt;hr&gt;Partner neve: %1&lt;br&gt;</translation>
    </message>
    <message>
        <source>Failed to retrive the partner data!&lt;br&gt;Please step back, ensure that you entered the correct tax number, or verify the NAV connection settings.&lt;br&gt;&lt;br&gt;Technical information:&lt;br&gt;%1</source>
        <translation>Nem sikerült lekérdezni a partner adatait!&lt;br&gt;Lépjen vissza, és ellenőrizze a megadott adószámot, vagy a NAV kapcsolat beállításait.&lt;br&gt;&lt;br&gt;Technikai információ:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>The tax authority knows no taxpayer with the tax number %1.&lt;br&gt;Please step back and check the number.</source>
        <translation>A NAV nem ismer %1 adószámú adózót.&lt;br&gt;Lépjen vissza, és ellenőrizze az adószámot.</translation>
    </message>
</context>
<context>
    <name>TB::GetPartnerTaxNumber</name>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Type the whole tax number: eleven digits, as 12345678-1-12.</source>
        <translation>Írja be a teljes adószámot: tizenegy számjegyet, így: 12345678-1-12.</translation>
    </message>
    <message>
        <source>The tax number %1 cannot be right: its eighth digit is not the check digit of the first seven. Check the number.</source>
        <translation>A(z) %1 adószám nem lehet helyes: a nyolcadik számjegye nem az első hét számjegyből számolt ellenőrző számjegy. Ellenőrizze az adószámot.</translation>
    </message>
</context>
<context>
    <name>TB::GroupItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
</context>
<context>
    <name>TB::GroupType</name>
    <message>
        <source>The group chosen for the group type &quot;%1&quot; was deleted on another workstation, so the group type was not saved. Choose another group.</source>
        <translation>A(z) „%1” csoporttípushoz választott csoportot egy másik munkaállomáson törölték, ezért a csoporttípus nem lett mentve. Válasszon másik csoportot.</translation>
    </message>
</context>
<context>
    <name>TB::GroupTypeItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>You should select a group!</source>
        <translation>Válasszon csoportot!</translation>
    </message>
</context>
<context>
    <name>TB::ImgWorkspace</name>
    <message>
        <source>NAV Online Invoice - OPERATIONAL Mode</source>
        <translation>NAV Online Számla - ÉLES üzemmód</translation>
    </message>
    <message>
        <source>NAV Online Invoice - TEST Mode</source>
        <translation>NAV Online Számla - TESZT üzemmód</translation>
    </message>
</context>
<context>
    <name>TB::InvoiceFromDeliveryNotesDialog</name>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>There is not any open (non-invoiced) delivery notes in the system!</source>
        <translation>Nincs nyitott (számlázatlan) szállítólevél a rendszerben!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Database error: unable to query the partner list
%1</source>
        <translation>Adatbázishiba: a partner szállítólevelei nem kérdezhetők le
%1</translation>
    </message>
    <message>
        <source>There is not any open (non-invoiced) delivery note for the selected partner in the system</source>
        <translation>A kiválasztott partnernek nincs nyitott (számlázatlan) szállítólevele a rendszerben</translation>
    </message>
    <message>
        <source>Database error: unable to load the %1 delivery note</source>
        <translation>Adatbázishiba: a(z) %1 szállítólevél nem tölthető be</translation>
    </message>
    <message>
        <source>No delivery notes selected!</source>
        <translation>Nincs kijelölt szállítólevél!</translation>
    </message>
    <message>
        <source>The document editor is not available to complete the invoice.</source>
        <translation>A számla kiegészítéséhez szükséges bizonylatszerkesztő nem érhető el.</translation>
    </message>
    <message>
        <source>Invoicing period: %1 - %2</source>
        <translation>Számlázási időszak: %1 - %2</translation>
    </message>
    <message>
        <source>The invoice is based on the following delivery notes:
%1
%2</source>
        <translation>A számla a következő szállítólevelek alapján készült:
%1
%2</translation>
    </message>
    <message>
        <source>Delivery note %1 has already been invoiced</source>
        <translation>A(z) %1 szállítólevél már számlázva van</translation>
    </message>
</context>
<context>
    <name>TB::InvoiceMails</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>és még %n</numerusform>
        </translation>
    </message>
    <message>
        <source>it was deleted meanwhile</source>
        <translation>közben törölték</translation>
    </message>
    <message>
        <source>it could not be read: %1</source>
        <translation>nem olvasható: %1</translation>
    </message>
    <message>
        <source>its customer is no longer among the partners</source>
        <translation>a vevője már nincs a partnerek között</translation>
    </message>
    <message>
        <source>%1 did not ask for the notification &quot;%2&quot; (partner, Notifications)</source>
        <translation>%1 nem kérte a(z) „%2” értesítést (partner, Értesítések)</translation>
    </message>
    <message>
        <source>%1 has no e-mail address</source>
        <translation>%1 e-mail címe nincs megadva</translation>
    </message>
    <message>
        <source>Once the cause is mended, send them from the document lists: select them on the page &quot;%1&quot; and press &quot;%2&quot;.</source>
        <translation>Az ok elhárítása után küldje el őket a Bizonylatlistákból: jelölje ki őket a(z) „%1” lapon, és nyomja meg a(z) „%2” gombot.</translation>
    </message>
    <message>
        <source>Once the cause is mended, send it from the document lists: select it on the page &quot;%1&quot; and press &quot;%2&quot;.</source>
        <translation>Az ok elhárítása után küldje el a Bizonylatlistákból: jelölje ki a(z) „%1” lapon, és nyomja meg a(z) „%2” gombot.</translation>
    </message>
    <message>
        <source>%1 sent, %2 skipped</source>
        <translation>%1 elküldve, %2 kihagyva</translation>
    </message>
    <message>
        <source>Not sent: %1
%2</source>
        <translation>Nem ment el: %1
%2</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %n invoice(s) not tried.</source>
        <translation>
            <numerusform>Leállítva: %n számlát nem próbált meg.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n invoice(s) after it not tried.</source>
        <translation>
            <numerusform>Utána %n számlát nem próbált meg.</numerusform>
        </translation>
    </message>
    <message>
        <source>Skipped, as %1: %2</source>
        <translation>Kihagyva, mert %1: %2</translation>
    </message>
    <message>
        <source>connecting to the mail server</source>
        <translation>kapcsolódás a levelezőszerverhez</translation>
    </message>
    <message>
        <source>logging in to the mail server</source>
        <translation>bejelentkezés a levelezőszerverre</translation>
    </message>
    <message>
        <source>sending the mail</source>
        <translation>a levél küldése</translation>
    </message>
    <message>
        <source>%1 will be sent, %2 skipped.</source>
        <translation>%1 elküldésre kerül, %2 kimarad.</translation>
    </message>
    <message numerus="yes">
        <source>No mail can be sent: all %n invoice(s) would be skipped.</source>
        <translation>
            <numerusform>Egy levél sem küldhető: mind a(z) %n számla kimaradna.</numerusform>
        </translation>
    </message>
    <message>
        <source>preparing the mail</source>
        <translation>a levél előkészítése</translation>
    </message>
    <message>
        <source>Check the e-mail address of %1 (partner, E-mail).</source>
        <translation>Ellenőrizze %1 e-mail címét (partner, E-mail).</translation>
    </message>
</context>
<context>
    <name>TB::ItemizedExport</name>
    <message>
        <source>Invoice number</source>
        <translation>Számlaszám</translation>
    </message>
    <message>
        <source>Order number</source>
        <translation>Rendelésszám</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Vevő</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Kiállítva</translation>
    </message>
    <message>
        <source>Fulfilment</source>
        <translation>Teljesítés</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Inv. Net Price</source>
        <translation>Számla nettó</translation>
    </message>
    <message>
        <source>Inv. VAT Value</source>
        <translation>Számla ÁFA</translation>
    </message>
    <message>
        <source>Inv. Gross value</source>
        <translation>Számla bruttó</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Invoice type</source>
        <translation>Számla típusa</translation>
    </message>
    <message>
        <source>Invoice cancelled/to Refit</source>
        <translation>Sztornózott/sztornó számla</translation>
    </message>
    <message>
        <source>Item number</source>
        <translation>Cikkszám</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Megnevezés</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Egység</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Mennyiség</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>Egységár</translation>
    </message>
    <message>
        <source>Item price</source>
        <translation>Tétel nettó</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>ÁFA</translation>
    </message>
    <message>
        <source>Item VAT Amount</source>
        <translation>Tétel ÁFA</translation>
    </message>
    <message>
        <source>Item Gross value</source>
        <translation>Tétel bruttó</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Megjegyzés</translation>
    </message>
</context>
<context>
    <name>TB::LoginDlg</name>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>The administrator %1 has been created and is logged in: the menus of the program can be used now.</source>
        <translation>Létrejött a(z) %1 nevű rendszergazda, és már be is jelentkezett: a program menüi használhatók.</translation>
    </message>
</context>
<context>
    <name>TB::MainWindows</name>
    <message>
        <source>Logged in as: %1</source>
        <translation>Bejelentkezve: %1</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Password security settings are changed, please set the password for all of the users again!</source>
        <translation>A jelszóbiztonsági beállítások megváltoztak, kérem, állítsa be újra minden felhasználó jelszavát!</translation>
    </message>
    <message>
        <source>NAV TEST mode: not reported</source>
        <translation>NAV TESZT üzemmód: nincs beküldés</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message numerus="yes">
        <source>Mail is being sent; its server is waited for at most %n second(s) a step. Stop sending after the mail in hand and quit once its outcome is shown?</source>
        <translation>
            <numerusform>Levélküldés folyik; a levelezőszerverre lépésenként legfeljebb %n másodpercig vár. Az éppen küldött levél után leállítja a küldést, és kilép, miután az eredménye megjelent?</numerusform>
        </translation>
    </message>
    <message>
        <source>The program quits once the mail being sent has ended.</source>
        <translation>A program kilép, amint az éppen küldött levél végzett.</translation>
    </message>
    <message>
        <source>Reporting paused</source>
        <translation>A beküldés szünetel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message numerus="yes">
        <source>Mail is being sent; its server is waited for at most %n second(s) a step. Log out once it has ended.</source>
        <translation>
            <numerusform>Levélküldés folyik; a levelezőszerverre lépésenként legfeljebb %n másodpercig vár. Jelentkezzen ki, miután véget ért.</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices issued now are reported to the tax authority&apos;s production service (%1).</source>
        <translation>A most kiállított számlákat a program a NAV éles szolgáltatásába küldi be (%1).</translation>
    </message>
    <message>
        <source>NAV TEST mode: to the test service</source>
        <translation>NAV TESZT üzemmód: a teszt szolgáltatásba</translation>
    </message>
    <message>
        <source>In test mode invoices are reported to the tax authority&apos;s test service (%1) as its technical user %2; invoices issued in production mode are still reported to the production service. The connection test and the tax number checks use the test service too.</source>
        <translation>Teszt üzemmódban a program a számlákat a NAV teszt szolgáltatásába küldi be (%1), a %2 technikai felhasználóval; az éles üzemmódban kiállított számlákat továbbra is az éles szolgáltatásba küldi. A kapcsolatteszt és az adószám-ellenőrzés is a teszt szolgáltatást használja.</translation>
    </message>
    <message>
        <source>In test mode invoices are reported to the tax authority&apos;s test service (%1), whose access is not entered (Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Test service&quot;), so no invoice issued now is reported; invoices issued in production mode are still reported to the production service. The connection test and the tax number checks use the test service too.</source>
        <translation>Teszt üzemmódban a program a számlákat a NAV teszt szolgáltatásába küldi be (%1), de annak hozzáférési adatai nincsenek megadva (Beállítások, „NAV Online Számla” fül, „Teszt szolgáltatás” oszlop), ezért a most kiállított számlák nem kerülnek beküldésre; az éles üzemmódban kiállított számlákat továbbra is az éles szolgáltatásba küldi. A kapcsolatteszt és az adószám-ellenőrzés is a teszt szolgáltatást használja.</translation>
    </message>
    <message>
        <source>NAV PRODUCTION mode: not reported</source>
        <translation>NAV ÉLES üzemmód: nincs beküldés</translation>
    </message>
    <message>
        <source>In production mode invoices are reported to the tax authority&apos;s production service (%1), whose access is not entered (Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Production service&quot;): nothing is reported, and no invoice can be issued, until it is entered.</source>
        <translation>Éles üzemmódban a program a számlákat a NAV éles szolgáltatásába küldi be (%1), de annak hozzáférési adatai nincsenek megadva (Beállítások, „NAV Online Számla” fül, „Éles szolgáltatás” oszlop): amíg meg nem adják őket, semmi sem kerül beküldésre, és számla sem állítható ki.</translation>
    </message>
</context>
<context>
    <name>TB::NAVOnlineCommunicator</name>
    <message>
        <source>The exchange token cannot be deciphered with the exchange key. Check the exchange key of the technical user in the settings.</source>
        <translation>A tranzakciós kulcs nem fejthető vissza a cserekulccsal. Ellenőrizze a technikai felhasználó cserekulcsát a beállításokban.</translation>
    </message>
    <message>
        <source>Validation message: %1</source>
        <translation>Validációs üzenet: %1</translation>
    </message>
    <message>
        <source>%1 validation messages: %2</source>
        <translation>%1 validációs üzenet: %2</translation>
    </message>
    <message>
        <source>%1 validation messages, %2 of them not shown: %3</source>
        <translation>%1 validációs üzenet, ebből %2 nem látható: %3</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service refused the request</source>
        <translation>A NAV Online Számla szolgáltatás elutasította a kérést</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service cannot be reached</source>
        <translation>A NAV Online Számla szolgáltatás nem érhető el</translation>
    </message>
    <message>
        <source>The answer of the tax authority&apos;s online service cannot be read</source>
        <translation>A NAV Online Számla szolgáltatás válasza nem olvasható</translation>
    </message>
    <message>
        <source>The address of the tax authority&apos;s service must be an absolute HTTPS address!</source>
        <translation>Az adóhatósági szolgáltatás címe teljes HTTPS cím legyen!</translation>
    </message>
    <message>
        <source>The address of the test service is set in Settings, tab &quot;NAV Online Invoice&quot;, field &quot;Test endpoint&quot;.</source>
        <translation>A teszt szolgáltatás címe itt adható meg: Beállítások, „NAV Online Számla” fül, „Teszt szolgáltatás címe” mező.</translation>
    </message>
    <message>
        <source>The address of the production service is set in Settings, tab &quot;NAV Online Invoice&quot;, field &quot;Production endpoint&quot;.</source>
        <translation>Az éles szolgáltatás címe itt adható meg: Beállítások, „NAV Online Számla” fül, „Éles szolgáltatás címe” mező.</translation>
    </message>
    <message>
        <source>The request was stopped before the tax authority&apos;s online service answered.</source>
        <translation>A kérés leállt, mielőtt a NAV Online Számla szolgáltatás válaszolt volna.</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>üres</translation>
    </message>
    <message>
        <source>it is a web page, not an answer of the service</source>
        <translation>weboldal, nem a szolgáltatás válasza</translation>
    </message>
    <message>
        <source>it is not an XML document that the program can read</source>
        <translation>nem olyan XML-dokumentum, amelyet a program be tud olvasni</translation>
    </message>
    <message>
        <source>it is not in the form of the service&apos;s answers</source>
        <translation>nem a szolgáltatás válaszainak formáját követi</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes, so it was not read</source>
        <translation>nagyobb %1 bájtnál, ezért a program nem olvasta be</translation>
    </message>
    <message>
        <source>the service took the request, but its answer holds no transaction id</source>
        <translation>a szolgáltatás befogadta a kérést, de a válaszában nincs tranzakcióazonosító</translation>
    </message>
    <message>
        <source>the request is faulty</source>
        <translation>hibás a kérés</translation>
    </message>
    <message>
        <source>access denied</source>
        <translation>a hozzáférés megtagadva</translation>
    </message>
    <message>
        <source>there is no such service at this address: check the address in the settings</source>
        <translation>ezen a címen nincs ilyen szolgáltatás: ellenőrizze a címet a beállításokban</translation>
    </message>
    <message>
        <source>a server on the way waited too long</source>
        <translation>egy közbenső kiszolgáló túl sokáig várt</translation>
    </message>
    <message>
        <source>the request is too large</source>
        <translation>a kérés túl nagy</translation>
    </message>
    <message>
        <source>too many requests: try again later</source>
        <translation>túl sok a kérés: próbálja újra később</translation>
    </message>
    <message>
        <source>a server on the way got no valid answer</source>
        <translation>egy közbenső kiszolgáló nem kapott érvényes választ</translation>
    </message>
    <message>
        <source>the service is unavailable: try again later</source>
        <translation>a szolgáltatás nem érhető el: próbálja újra később</translation>
    </message>
    <message>
        <source>an error of the server</source>
        <translation>a kiszolgáló hibája</translation>
    </message>
    <message>
        <source>the request was not taken</source>
        <translation>a kérést nem fogadta be</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service was too slow: its answer did not arrive in full within %1 seconds.</source>
        <translation>A NAV Online Számla szolgáltatás túl lassú volt: a válasza %1 másodperc alatt sem érkezett meg teljesen.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service was too slow: its answer stopped, and nothing more of it arrived for %1 seconds.</source>
        <translation>A NAV Online Számla szolgáltatás túl lassú volt: a válasza megakadt, %1 másodpercig semmi sem érkezett belőle.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service was too slow: no answer arrived within %1 seconds after the request was sent.</source>
        <translation>A NAV Online Számla szolgáltatás túl lassú volt: a kérés elküldése után %1 másodpercen belül nem érkezett válasz.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service answered with HTTP status %1 instead of an answer of the service.</source>
        <translation>A NAV Online Számla szolgáltatás címéről a szolgáltatás válasza helyett %1 HTTP-állapotkód érkezett.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service failed with HTTP status %1 (%2).</source>
        <translation>A NAV Online Számla szolgáltatás %1 HTTP-állapotkóddal hibát jelzett (%2).</translation>
    </message>
    <message>
        <source>The tax authority&apos;s online service refused the request with HTTP status %1 (%2).</source>
        <translation>A NAV Online Számla szolgáltatás %1 HTTP-állapotkóddal elutasította a kérést (%2).</translation>
    </message>
    <message>
        <source>the server %1 refused the connection on port %2</source>
        <translation>a(z) %1 kiszolgáló a(z) %2 porton visszautasította a kapcsolatot</translation>
    </message>
    <message>
        <source>the server name %1 is not found</source>
        <translation>a(z) %1 kiszolgálónév nem található</translation>
    </message>
    <message>
        <source>the server %1 closed the connection before its whole answer arrived</source>
        <translation>a(z) %1 kiszolgáló bontotta a kapcsolatot, mielőtt a teljes válasz megérkezett</translation>
    </message>
    <message>
        <source>the server %1 closed the connection without an answer</source>
        <translation>a(z) %1 kiszolgáló válasz nélkül bontotta a kapcsolatot</translation>
    </message>
    <message>
        <source>the connection to the server %1 timed out</source>
        <translation>a(z) %1 kiszolgálóhoz való kapcsolódás túllépte az időkorlátot</translation>
    </message>
    <message>
        <source>no secure connection could be made with the server %1: its certificate is not trusted, or it does not speak HTTPS</source>
        <translation>a(z) %1 kiszolgálóval nem jött létre biztonságos kapcsolat: a tanúsítványa nem megbízható, vagy nem HTTPS-en válaszol</translation>
    </message>
    <message>
        <source>the server %1 sent the request on to an address that is not HTTPS, which was not followed</source>
        <translation>a(z) %1 kiszolgáló nem HTTPS címre irányította tovább a kérést, ezt a program nem követte</translation>
    </message>
    <message>
        <source>the server %1 sent the request on too many times</source>
        <translation>a(z) %1 kiszolgáló túl sokszor irányította tovább a kérést</translation>
    </message>
    <message>
        <source>the proxy server of this computer refused or failed the connection</source>
        <translation>a számítógép proxykiszolgálója elutasította a kapcsolatot, vagy hibát jelzett</translation>
    </message>
    <message>
        <source>the connection to the server %1 failed</source>
        <translation>a(z) %1 kiszolgálóval nem sikerült kapcsolatot létesíteni</translation>
    </message>
    <message>
        <source>The company&apos;s tax number &quot;%1&quot; does not begin with an eight-digit taxpayer id, so nothing can be sent to the tax authority. Correct it in Settings, tab &quot;Company details&quot;, field &quot;Tax number&quot;.</source>
        <translation>A cég adószáma („%1”) nem nyolcjegyű adózói azonosítóval kezdődik, ezért semmi sem küldhető a NAV-nak. Javítsa ki: Beállítások, „Cégadatok” fül, „Adószám” mező.</translation>
    </message>
    <message>
        <source>The access to the tax authority&apos;s test service is not set: its technical user, the user&apos;s password and the XML signing and exchange keys are entered in Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Test service&quot;.</source>
        <translation>A NAV teszt szolgáltatásának hozzáférése nincs megadva: a technikai felhasználót, a jelszavát, valamint az XML aláíró- és cserekulcsot itt kell megadni: Beállítások, „NAV Online Számla” fül, „Teszt szolgáltatás” oszlop.</translation>
    </message>
    <message>
        <source>The access to the tax authority&apos;s production service is not set: its technical user, the user&apos;s password and the XML signing and exchange keys are entered in Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Production service&quot;.</source>
        <translation>A NAV éles szolgáltatásának hozzáférése nincs megadva: a technikai felhasználót, a jelszavát, valamint az XML aláíró- és cserekulcsot itt kell megadni: Beállítások, „NAV Online Számla” fül, „Éles szolgáltatás” oszlop.</translation>
    </message>
</context>
<context>
    <name>TB::NAVOnlineInvoice</name>
    <message>
        <source>Waiting to be sent</source>
        <translation>Beküldésre vár</translation>
    </message>
    <message>
        <source>Being sent</source>
        <translation>Beküldés alatt</translation>
    </message>
    <message>
        <source>Sent, waiting to be processed</source>
        <translation>Beküldve, feldolgozásra vár</translation>
    </message>
    <message>
        <source>Processed by the tax authority</source>
        <translation>A NAV feldolgozta</translation>
    </message>
    <message>
        <source>Rejected by the tax authority</source>
        <translation>A NAV elutasította</translation>
    </message>
    <message>
        <source>Invoice data cannot be made</source>
        <translation>A számlaadat nem állítható elő</translation>
    </message>
    <message>
        <source>Number reported before</source>
        <translation>A sorszámot már bejelentették</translation>
    </message>
    <message>
        <source>Technical annulment being sent</source>
        <translation>Technikai érvénytelenítés beküldés alatt</translation>
    </message>
    <message>
        <source>Technical annulment sent</source>
        <translation>Technikai érvénytelenítés beküldve</translation>
    </message>
    <message>
        <source>Technically annulled</source>
        <translation>Technikailag érvénytelenítve</translation>
    </message>
    <message>
        <source>Technical annulment rejected</source>
        <translation>A technikai érvénytelenítést elutasították</translation>
    </message>
    <message>
        <source>Received by the tax authority</source>
        <translation>A NAV befogadta</translation>
    </message>
    <message>
        <source>Technical annulment received</source>
        <translation>A technikai érvénytelenítést befogadták</translation>
    </message>
    <message>
        <source>Being processed by the tax authority</source>
        <translation>A NAV feldolgozás alatt tartja</translation>
    </message>
    <message>
        <source>Technical annulment being processed</source>
        <translation>Technikai érvénytelenítés feldolgozás alatt</translation>
    </message>
    <message>
        <source>Saved by the tax authority</source>
        <translation>A NAV elmentette</translation>
    </message>
    <message>
        <source>Technical annulment saved</source>
        <translation>A technikai érvénytelenítést elmentették</translation>
    </message>
    <message>
        <source>Outcome of the technical annulment unknown</source>
        <translation>A technikai érvénytelenítés eredménye ismeretlen</translation>
    </message>
</context>
<context>
    <name>TB::NAVOnlineInvoiceXML</name>
    <message>
        <source>the invoice has no final number</source>
        <translation>a számlának nincs végleges sorszáma</translation>
    </message>
    <message>
        <source>the invoice number &quot;%1&quot; is longer than 50 characters</source>
        <translation>a(z) „%1” számlaszám 50 karakternél hosszabb</translation>
    </message>
    <message>
        <source>the issue date is missing or invalid</source>
        <translation>a kiállítás dátuma hiányzik vagy érvénytelen</translation>
    </message>
    <message>
        <source>the invoice has no lines</source>
        <translation>a számlának nincs tétele</translation>
    </message>
    <message>
        <source>the storno invoice does not name the invoice it cancels</source>
        <translation>a sztornószámla nem nevezi meg az általa érvénytelenített számlát</translation>
    </message>
    <message>
        <source>the number of the cancelled invoice &quot;%1&quot; is longer than 50 characters</source>
        <translation>az érvénytelenített számla „%1” sorszáma 50 karakternél hosszabb</translation>
    </message>
    <message>
        <source>Seller tax number is invalid: &quot;%1&quot;</source>
        <translation>Az eladó adószáma érvénytelen: „%1”</translation>
    </message>
    <message>
        <source>Seller name is empty</source>
        <translation>Az eladó neve üres</translation>
    </message>
    <message>
        <source>Seller country code is invalid: &quot;%1&quot;</source>
        <translation>Az eladó országkódja érvénytelen: „%1”</translation>
    </message>
    <message>
        <source>Seller postal code is invalid: &quot;%1&quot;</source>
        <translation>Az eladó irányítószáma érvénytelen: „%1”</translation>
    </message>
    <message>
        <source>Seller town is empty</source>
        <translation>Az eladó települése üres</translation>
    </message>
    <message>
        <source>Seller street address is empty</source>
        <translation>Az eladó utcacíme üres</translation>
    </message>
    <message>
        <source>Customer tax number is invalid: &quot;%1&quot;</source>
        <translation>A vevő adószáma érvénytelen: „%1”</translation>
    </message>
    <message>
        <source>the delivery date is missing or invalid</source>
        <translation>a teljesítés dátuma hiányzik vagy érvénytelen</translation>
    </message>
    <message>
        <source>the currency code &quot;%1&quot; is not three letters</source>
        <translation>a(z) „%1” pénznemkód nem három betű</translation>
    </message>
    <message>
        <source>the exchange rate of %1 must be above 0</source>
        <translation>a(z) %1 árfolyamának 0-nál nagyobbnak kell lennie</translation>
    </message>
    <message>
        <source>more than %1 remark lines</source>
        <translation>több mint %1 megjegyzéssor</translation>
    </message>
    <message>
        <source>the VAT rate &quot;%1&quot; has the percentage %2, outside 0 to 100</source>
        <translation>a(z) „%1” áfakulcs %2 százaléka kívül esik a 0–100 tartományon</translation>
    </message>
    <message>
        <source>the 0 % VAT rate &quot;%1&quot; has the exemption code %2, which names no exemption case of the tax authority; choose a rate with its case in the VAT rates</source>
        <translation>a(z) „%1” 0%-os áfakulcs %2 mentességi kódja nem jelöl NAV mentességi esetet; válasszon esettel ellátott kulcsot az áfakulcsok közül</translation>
    </message>
    <message>
        <source>This is not an invoice!</source>
        <translation>Ez nem számla!</translation>
    </message>
    <message>
        <source>Invoice %1</source>
        <translation>A(z) %1 számla</translation>
    </message>
    <message>
        <source>The unnumbered invoice #%1</source>
        <translation>A sorszám nélküli #%1 számla</translation>
    </message>
    <message>
        <source>%1 cannot be reported to the tax authority: %2.</source>
        <translation>%1 nem küldhető be a NAV-nak: %2.</translation>
    </message>
    <message>
        <source>The invoice data file %1 cannot be written: %2</source>
        <translation>A(z) %1 számlaadat-fájl nem írható: %2</translation>
    </message>
    <message>
        <source>the value %1 of %2 is outside what the tax authority accepts</source>
        <translation>a(z) %2 %1 értéke kívül esik a NAV által elfogadott tartományon</translation>
    </message>
    <message>
        <source>in line %1</source>
        <translation>a(z) %1. tételben</translation>
    </message>
    <message>
        <source>This invoice</source>
        <translation>Ez a számla</translation>
    </message>
    <message>
        <source>the discount %1 % is outside 0 to 100</source>
        <translation>a(z) %1 %-os kedvezmény nincs 0 és 100 között</translation>
    </message>
    <message>
        <source>the VAT rate &quot;%1&quot; has the percentage %2, which the invoice data cannot carry: at most two decimals</source>
        <translation>a(z) &quot;%1&quot; áfakulcs mértéke %2, amelyet a számlaadat nem tud hordozni: legfeljebb két tizedesjegy lehet</translation>
    </message>
    <message>
        <source>the issue date %1 is earlier than %2, the first date the tax authority takes</source>
        <translation>a(z) %1 kiállítási dátum korábbi, mint %2, az első nap, amelyet a NAV elfogad</translation>
    </message>
</context>
<context>
    <name>TB::NetworkAccess</name>
    <message>
        <source>The program&apos;s network module %1 is missing from %2.</source>
        <translation>A program hálózati modulja (%1) hiányzik innen: %2.</translation>
    </message>
    <message>
        <source>The program&apos;s network module cannot be loaded: %1</source>
        <translation>A program hálózati modulja nem tölthető be: %1</translation>
    </message>
</context>
<context>
    <name>TB::NewPartnerFromTaxNumberWizard</name>
    <message>
        <source>Taxnumber already in database</source>
        <translation>Az adószám már szerepel</translation>
    </message>
    <message>
        <source>There is a partner in the database with the
%1 taxnumber:
%2</source>
        <translation>Már van partner az adatbázisban a(z)
%1 adószámmal:
%2</translation>
    </message>
    <message>
        <source>Cannot add yourself</source>
        <translation>Saját magát nem veheti fel</translation>
    </message>
    <message>
        <source>You cannot yourself as a partner</source>
        <translation>Saját cégét nem veheti fel partnerként</translation>
    </message>
    <message>
        <source>Partner data query from the NAV is under progress
Please wait!</source>
        <translation>A partner adatainak lekérdezése a NAV-tól folyamatban
Kérem, várjon!</translation>
    </message>
</context>
<context>
    <name>TB::PartnerItemEditorDlg</name>
    <message>
        <source>Name of the partner can not be empty!</source>
        <translation>A partner neve nem lehet üres!</translation>
    </message>
    <message>
        <source>Country can not be empty!</source>
        <translation>Az ország nem lehet üres!</translation>
    </message>
    <message>
        <source>Country ISO code can not be empty!</source>
        <translation>Az ország ISO kódja nem lehet üres!</translation>
    </message>
    <message>
        <source>Area code can not be empty!</source>
        <translation>Az irányítószám nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid area code format!</source>
        <translation>Az irányítószám formátuma hibás!</translation>
    </message>
    <message>
        <source>Name of the town can not be empty!</source>
        <translation>A település neve nem lehet üres!</translation>
    </message>
    <message>
        <source>Name of the public place can not be empty!</source>
        <translation>A közterület neve nem lehet üres!</translation>
    </message>
    <message>
        <source>Type of the public place can not be empty!</source>
        <translation>A közterület jellege nem lehet üres!</translation>
    </message>
    <message>
        <source>Format of the bank account is invalid (you can leave it empty)!</source>
        <translation>A bankszámlaszám formátuma hibás (üresen is hagyhatja)!</translation>
    </message>
    <message>
        <source>The format of Hungarian tax-number is invalid (you can leave it empty)!</source>
        <translation>A magyar adószám formátuma hibás (üresen is hagyhatja)!</translation>
    </message>
    <message>
        <source>The default currency of partner is not set!</source>
        <translation>A partner alapértelmezett pénzneme nincs beállítva!</translation>
    </message>
    <message>
        <source>The tax authority does not know this tax number.</source>
        <translation>Az adóhatóság nem ismeri ezt az adószámot.</translation>
    </message>
    <message>
        <source>The online check of the tax number was stopped; the partner has not been saved.</source>
        <translation>Az adószám online ellenőrzése megszakadt; a partner nem lett elmentve.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>The tax number could not be checked online:
%1

Do you want to save the partner anyway?</source>
        <translation>Az adószámot nem sikerült online ellenőrizni:
%1

Ennek ellenére menti a partnert?</translation>
    </message>
    <message>
        <source>The partner has not been saved: its tax number has not been checked.</source>
        <translation>A partner nem lett elmentve: az adószáma nincs ellenőrizve.</translation>
    </message>
</context>
<context>
    <name>TB::PartnerItemListDlg</name>
    <message>
        <source>By new taxnumber</source>
        <translation>Új adószám alapján</translation>
    </message>
</context>
<context>
    <name>TB::PasswordEncoder</name>
    <message>
        <source>Cannot use { or } in salt.</source>
        <translation>A jelszó sója nem tartalmazhat { vagy } karaktert.</translation>
    </message>
    <message>
        <source>Invalid &apos;raw&apos; password.</source>
        <translation>Érvénytelen jelszó.</translation>
    </message>
    <message>
        <source>Invalid password algorithm.</source>
        <translation>Érvénytelen jelszókódoló algoritmus.</translation>
    </message>
</context>
<context>
    <name>TB::PaymentMethodItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>Number of days can not be less then zero!</source>
        <translation>A napok száma nem lehet nullánál kevesebb!</translation>
    </message>
    <message>
        <source>You should select a report format!</source>
        <translation>Válasszon nyomtatási formátumot!</translation>
    </message>
</context>
<context>
    <name>TB::PaymentReminders</name>
    <message>
        <source>it is not an invoice</source>
        <translation>nem számla</translation>
    </message>
    <message>
        <source>it is cancelled or a storno invoice</source>
        <translation>sztornózott vagy sztornó számla</translation>
    </message>
    <message>
        <source>it is paid</source>
        <translation>ki van fizetve</translation>
    </message>
</context>
<context>
    <name>TB::RecordUses</name>
    <message>
        <source>the item &quot;%1&quot; (%2)</source>
        <translation>a(z) „%1” cikk (%2)</translation>
    </message>
    <message>
        <source>the partner &quot;%1&quot;</source>
        <translation>a(z) „%1” partner</translation>
    </message>
    <message>
        <source>an unissued document without a customer</source>
        <translation>egy vevő nélküli, még ki nem állított bizonylat</translation>
    </message>
    <message>
        <source>the unissued document of &quot;%1&quot;</source>
        <translation>a(z) „%1” még ki nem állított bizonylata</translation>
    </message>
    <message>
        <source>the invoice pattern &quot;%1&quot;</source>
        <translation>a(z) „%1” számlaminta</translation>
    </message>
    <message>
        <source>The VAT rate &quot;%1&quot;</source>
        <translation>A(z) „%1” áfakulcs</translation>
    </message>
    <message>
        <source>The payment method &quot;%1&quot;</source>
        <translation>A(z) „%1” fizetési mód</translation>
    </message>
    <message>
        <source>the default payment method in Settings</source>
        <translation>a Beállítások alapértelmezett fizetési módja</translation>
    </message>
    <message>
        <source>The currency &quot;%1&quot;</source>
        <translation>A(z) „%1” pénznem</translation>
    </message>
    <message>
        <source>the default currency in Settings</source>
        <translation>a Beállítások alapértelmezett pénzneme</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot;</source>
        <translation>A(z) „%1” cikkcsoport</translation>
    </message>
    <message>
        <source>the group type &quot;%1&quot;</source>
        <translation>a(z) „%1” cikktípus</translation>
    </message>
    <message>
        <source>The group type &quot;%1&quot;</source>
        <translation>A(z) „%1” cikktípus</translation>
    </message>
    <message>
        <source>The storage &quot;%1&quot;</source>
        <translation>A(z) „%1” raktár/költséghely</translation>
    </message>
    <message>
        <source>the default storage in Settings</source>
        <translation>a Beállítások alapértelmezett raktára</translation>
    </message>
    <message>
        <source>the default cost centre in Settings</source>
        <translation>a Beállítások alapértelmezett költséghelye</translation>
    </message>
    <message>
        <source>The country &quot;%1&quot;</source>
        <translation>A(z) „%1” ország</translation>
    </message>
    <message>
        <source>the company&apos;s address in Settings</source>
        <translation>a Beállításokban megadott cégcím</translation>
    </message>
    <message>
        <source>The partner &quot;%1&quot;</source>
        <translation>A(z) „%1” partner</translation>
    </message>
    <message>
        <source>the recurring invoice of partner &quot;%1&quot;</source>
        <translation>a(z) „%1” partner ismétlődő számlája</translation>
    </message>
    <message>
        <source>the delivery note of %1, not invoiced yet</source>
        <translation>a %1 keltű, még nem számlázott szállítólevél</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot;</source>
        <translation>A(z) „%1” cikk</translation>
    </message>
    <message>
        <source>%1 is still in use: %2 uses it. Change that first, then delete it.</source>
        <translation>%1 még használatban van: %2 használja. Előbb azt módosítsa, utána törölje.</translation>
    </message>
    <message>
        <source>The invoice pattern &quot;%1&quot;</source>
        <translation>A(z) „%1” számlaminta</translation>
    </message>
    <message>
        <source>a recurring invoice whose customer no longer exists</source>
        <translation>egy ismétlődő számla, amelynek a vevője már nem létezik,</translation>
    </message>
    <message>
        <source>the document %1</source>
        <translation>a(z) %1 bizonylat</translation>
    </message>
    <message>
        <source>a document without a customer</source>
        <translation>egy vevő nélküli bizonylat</translation>
    </message>
    <message>
        <source>the document of &quot;%1&quot;</source>
        <translation>a(z) „%1” bizonylata</translation>
    </message>
    <message>
        <source>%1 cannot be deleted: %2 uses it, and a stored document keeps it for its storno and its copies.</source>
        <translation>%1 nem törölhető: %2 használja, és a tárolt bizonylat sztornójához és másolataihoz megmarad.</translation>
    </message>
</context>
<context>
    <name>TB::ReportingAccess</name>
    <message>
        <source>the tax authority&apos;s test service</source>
        <translation>a NAV teszt szolgáltatása</translation>
    </message>
    <message>
        <source>the tax authority&apos;s production service</source>
        <translation>a NAV éles szolgáltatása</translation>
    </message>
    <message>
        <source>waits for the test service&apos;s user %1</source>
        <translation>a teszt szolgáltatás %1 felhasználójára vár</translation>
    </message>
    <message>
        <source>waits for the production service&apos;s user %1</source>
        <translation>az éles szolgáltatás %1 felhasználójára vár</translation>
    </message>
    <message>
        <source>Until then no invoice is sent to it or asked about there, and none is counted against; once the access is saved changed, every invoice goes on from where it stood.</source>
        <translation>Addig a program egyetlen számlát sem küld oda és nem kérdez le ott, és egyiket sem számítja hibásnak; amint a módosított hozzáférést elmentik, minden számla onnan folytatódik, ahol tartott.</translation>
    </message>
    <message>
        <source>The service said: %1</source>
        <translation>A szolgáltatás válasza: %1</translation>
    </message>
    <message>
        <source>Settings, tab &quot;%1&quot;, column &quot;%2&quot;, field &quot;%3&quot;</source>
        <translation>Beállítások, „%1” fül, „%2” oszlop, „%3” mező</translation>
    </message>
    <message>
        <source>the company</source>
        <translation>a cég</translation>
    </message>
    <message>
        <source>the company (taxpayer id %1)</source>
        <translation>a cég (adózói azonosító: %1)</translation>
    </message>
    <message>
        <source>it does not take the technical user %1 with its password, or the company&apos;s tax number</source>
        <translation>nem fogadja el a technikai felhasználót (%1) a jelszavával, vagy a cég adószámát</translation>
    </message>
    <message>
        <source>Check the technical user and its password in %1, and the tax number in Settings, tab &quot;%2&quot;, field &quot;%3&quot;.</source>
        <translation>Ellenőrizze a technikai felhasználót és a jelszavát (%1), valamint az adószámot (Beállítások, „%2” fül, „%3” mező).</translation>
    </message>
    <message>
        <source>the signature of the requests does not match: the XML signing key of the technical user %1 is not the one registered</source>
        <translation>a kérések aláírása nem egyezik: a technikai felhasználó (%1) XML aláírókulcsa nem a regisztrált kulcs</translation>
    </message>
    <message>
        <source>Check the signing key in %1.</source>
        <translation>Ellenőrizze az aláírókulcsot (%1).</translation>
    </message>
    <message>
        <source>its exchange token cannot be deciphered: the XML exchange key of the technical user %1 is not the one registered</source>
        <translation>a tranzakciós kulcsa nem fejthető vissza: a technikai felhasználó (%1) XML cserekulcsa nem a regisztrált kulcs</translation>
    </message>
    <message>
        <source>Check the exchange key in %1.</source>
        <translation>Ellenőrizze a cserekulcsot (%1).</translation>
    </message>
    <message>
        <source>%1 is not registered for reporting invoices there</source>
        <translation>%1 nincs ott regisztrálva számlaadat-szolgáltatásra</translation>
    </message>
    <message>
        <source>Check the tax number in Settings, tab &quot;%1&quot;, field &quot;%2&quot;, and the company&apos;s registration on the tax authority&apos;s online invoice site.</source>
        <translation>Ellenőrizze az adószámot (Beállítások, „%1” fül, „%2” mező) és a cég regisztrációját a NAV Online Számla oldalán.</translation>
    </message>
    <message>
        <source>the technical user %1 may not do this for %2</source>
        <translation>a technikai felhasználó (%1) ezt nem teheti meg %2 nevében</translation>
    </message>
    <message>
        <source>Check the user&apos;s rights on the tax authority&apos;s online invoice site, or enter another technical user in %1.</source>
        <translation>Ellenőrizze a felhasználó jogosultságait a NAV Online Számla oldalán, vagy adjon meg másik technikai felhasználót (%1).</translation>
    </message>
    <message>
        <source>the technical user %1 does not belong to %2</source>
        <translation>a technikai felhasználó (%1) nem %2 felhasználója</translation>
    </message>
    <message>
        <source>Check the technical user in %1, and the tax number in Settings, tab &quot;%2&quot;, field &quot;%3&quot;.</source>
        <translation>Ellenőrizze a technikai felhasználót (%1), valamint az adószámot (Beállítások, „%2” fül, „%3” mező).</translation>
    </message>
    <message>
        <source>%1 refused the company&apos;s access: %2. %3</source>
        <translation>%1 visszautasította a cég hozzáférését: %2. %3</translation>
    </message>
</context>
<context>
    <name>TB::ReportingSender</name>
    <message>
        <source>The database connection is missing.</source>
        <translation>Az adatbázis-kapcsolat hiányzik.</translation>
    </message>
    <message>
        <source>The database connection is not open.</source>
        <translation>Az adatbázis-kapcsolat nincs megnyitva.</translation>
    </message>
    <message>
        <source>The document is no longer an invoice, so it is not reported.</source>
        <translation>A bizonylat már nem számla, ezért nem kerül beküldésre.</translation>
    </message>
    <message>
        <source>There is no transaction id to ask the tax authority about.</source>
        <translation>Nincs tranzakcióazonosító, amelyről a NAV-ot meg lehetne kérdezni.</translation>
    </message>
    <message>
        <source>The reporting state of the invoice changed meanwhile; the answer was not stored.</source>
        <translation>A számla beküldési állapota közben megváltozott; a válasz nem került mentésre.</translation>
    </message>
    <message>
        <source>The tax authority has not received the invoice: it is sent again.</source>
        <translation>A NAV nem kapta meg a számlát: a program újra elküldi.</translation>
    </message>
    <message>
        <source>The tax authority no longer lists the invoice: its technical annulment took effect.</source>
        <translation>A NAV már nem tartja nyilván a számlát: a technikai érvénytelenítése érvénybe lépett.</translation>
    </message>
    <message>
        <source>The tax authority holds no processed invoice with the number %1.</source>
        <translation>A NAV-nál nincs feldolgozott számla %1 számmal.</translation>
    </message>
    <message>
        <source>The reporting state of the invoice changed meanwhile, so the transaction id %1 was not taken over. Load the invoice again.</source>
        <translation>A számla beküldési állapota közben megváltozott, ezért a(z) %1 tranzakcióazonosító nem került átvételre. Töltse be újra a számlát.</translation>
    </message>
    <message>
        <source>%1 It is not sent until the invoice is saved again or it is sent again from the document lists.</source>
        <translation>%1 A program addig nem küldi el, amíg a számlát újra nem mentik, vagy a Bizonylatlistákból újra nem küldik.</translation>
    </message>
    <message>
        <source>The invoice of this report (record id %1) no longer exists.</source>
        <translation>Ennek az adatszolgáltatásnak a számlája (rekordazonosító: %1) már nem létezik.</translation>
    </message>
    <message>
        <source>The invoice data cannot be built.</source>
        <translation>A számla adatai nem állíthatók össze.</translation>
    </message>
    <message>
        <source>The tax authority already holds the invoice number %1 from an earlier report; that report is looked up and taken over (%2).</source>
        <translation>A NAV egy korábbi adatszolgáltatásból már ismeri a(z) %1 sorszámú számlát; a program megkeresi és átveszi azt az adatszolgáltatást (%2).</translation>
    </message>
    <message>
        <source>The tax authority holds the invoice number %1 from an earlier report that it has not finished processing; it is asked again later.</source>
        <translation>A NAV a(z) %1 sorszámú számlát egy korábbi, még feldolgozás alatt álló adatszolgáltatásból ismeri; a program később újra rákérdez.</translation>
    </message>
    <message>
        <source>The answer to the technical annulment was lost; the tax authority still lists the invoice, as it does while an annulment waits for approval.</source>
        <translation>A technikai érvénytelenítés válasza elveszett; a NAV még nyilvántartja a számlát, ahogy a jóváhagyásra váró érvénytelenítésnél is.</translation>
    </message>
    <message>
        <source>It is asked again later.</source>
        <translation>Később újra megkérdezzük.</translation>
    </message>
    <message>
        <source>A technical annulment of this invoice may have reached the tax authority already; another one is sent only when you confirm it.</source>
        <translation>Lehet, hogy a számla egy technikai érvénytelenítése már megérkezett a NAV-hoz; újabbat csak az Ön megerősítésével küld a program.</translation>
    </message>
    <message>
        <source>Whether the tax authority received the invoice is not known; it will be asked before the invoice is sent again. %1</source>
        <translation>Nem tudható, megkapta-e a NAV a számlát; a program megkérdezi, mielőtt újra elküldené. %1</translation>
    </message>
    <message>
        <source>The tax authority cannot be asked for the earlier report of the invoice number %1. %2</source>
        <translation>A NAV nem kérdezhető meg a(z) %1 sorszámú számla korábbi adatszolgáltatásáról. %2</translation>
    </message>
    <message>
        <source>The tax authority cannot be asked whether it received the invoice. %1</source>
        <translation>A NAV nem kérdezhető meg, megkapta-e a számlát. %1</translation>
    </message>
    <message>
        <source>The tax authority cannot be asked whether the technical annulment took effect. %1</source>
        <translation>A NAV nem kérdezhető meg, érvénybe lépett-e a technikai érvénytelenítés. %1</translation>
    </message>
    <message>
        <source>Whether the tax authority received the technical annulment is not known; it will be asked later. %1</source>
        <translation>Nem tudható, megkapta-e a NAV a technikai érvénytelenítést; a program később megkérdezi. %1</translation>
    </message>
    <message>
        <source>The answer of the tax authority holds no processing result for the invoice (index %1 of the transaction %2).</source>
        <translation>A NAV válaszában nincs feldolgozási eredmény a számlára (a(z) %2 tranzakció %1. tétele).</translation>
    </message>
    <message>
        <source>The answer of the tax authority holds no processing result for the invoice (index %1, batch index %2 of the transaction %3).</source>
        <translation>A NAV válaszában nincs feldolgozási eredmény a számlára (a(z) %3 tranzakció %1. tétele, %2. kötegelt módosítása).</translation>
    </message>
    <message>
        <source>The reporting state of the invoice changed meanwhile; load the invoice again.</source>
        <translation>A számla beküldési állapota időközben megváltozott; töltse be újra a számlát.</translation>
    </message>
    <message>
        <source>A technical annulment is sent only for an invoice that the tax authority has processed, or whose earlier technical annulment it rejected; this invoice&apos;s reporting state is &quot;%1&quot;.</source>
        <translation>Technikai érvénytelenítés csak olyan számláról küldhető, amelyet a NAV feldolgozott, vagy amelynek korábbi technikai érvénytelenítését elutasította; ennek a számlának a beküldési állapota: „%1”.</translation>
    </message>
    <message>
        <source>%1 took the invoice from the technical user %2, and it is asked about only as that user: it %3 (Settings, tab &quot;%4&quot;).</source>
        <translation>%1 a technikai felhasználótól (%2) vette át a számlát, és a program csak e felhasználóként kérdez róla: a számla %3 (Beállítások, „%4” fül).</translation>
    </message>
    <message>
        <source>%2 said nothing about this invoice to %1 questions in a row (asked as its technical user %3), so the program no longer asks; &quot;Query data of invoice from NAV&quot; in the document lists asks again.</source>
        <translation>%2 %1 egymást követő kérdésre sem mondott semmit erről a számláról (a technikai felhasználóként kérdezve: %3), ezért a program már nem kérdez; a dokumentumlisták „Számla adatainak lekérdezése a NAV-tól” menüpontja újra kérdez.</translation>
    </message>
</context>
<context>
    <name>TB::RetriedTransaction</name>
    <message>
        <source>Another workstation kept writing the same data; nothing was saved. Try again.</source>
        <translation>Egy másik munkaállomás folyamatosan ugyanezeket az adatokat írta; semmi sem lett mentve. Próbálja újra.</translation>
    </message>
</context>
<context>
    <name>TB::SearchWidget</name>
    <message>
        <source>Property</source>
        <translation>Feltétel</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Érték</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Empty content</source>
        <translation>Nincs exportálható tartalom</translation>
    </message>
    <message>
        <source>HTML Files (*.html *.htm)</source>
        <translation>HTML fájlok (*.html *.htm)</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV fájlok (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
    <message>
        <source>Invalid file extension</source>
        <translation>Érvénytelen fájlkiterjesztés</translation>
    </message>
    <message>
        <source>Select columns</source>
        <translation>Oszlopok kiválasztása</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Súlyos hiba</translation>
    </message>
</context>
<context>
    <name>TB::Settings</name>
    <message>
        <source>SMTP password</source>
        <translation>SMTP jelszó</translation>
    </message>
    <message>
        <source>Password of the technical user</source>
        <translation>A technikai felhasználó jelszava</translation>
    </message>
    <message>
        <source>XML signing key</source>
        <translation>XML aláírókulcs</translation>
    </message>
    <message>
        <source>XML exchange key</source>
        <translation>XML cserekulcs</translation>
    </message>
    <message>
        <source>Another workstation has meanwhile chosen the key of the stored passwords and keys of the database. Nothing was saved: enter the passwords and keys again.</source>
        <translation>Egy másik munkaállomás időközben kiválasztotta az adatbázisban tárolt jelszavak és kulcsok kulcsát. Semmi sem lett mentve: adja meg újra a jelszavakat és a kulcsokat.</translation>
    </message>
    <message>
        <source>The payment method &quot;%1&quot; chosen as the default was deleted on another workstation, so the settings were not saved. Choose another default payment method.</source>
        <translation>Az alapértelmezettnek választott „%1” fizetési módot egy másik munkaállomáson törölték, ezért a beállítások nem lettek mentve. Válasszon másik alapértelmezett fizetési módot.</translation>
    </message>
    <message>
        <source>The currency &quot;%1&quot; chosen as the default was deleted on another workstation, so the settings were not saved. Choose another default currency.</source>
        <translation>Az alapértelmezettnek választott „%1” pénznemet egy másik munkaállomáson törölték, ezért a beállítások nem lettek mentve. Válasszon másik alapértelmezett pénznemet.</translation>
    </message>
    <message>
        <source>The storage chosen as the default was deleted on another workstation, so the settings were not saved. Choose another default storage.</source>
        <translation>Az alapértelmezettnek választott raktárt egy másik munkaállomáson törölték, ezért a beállítások nem lettek mentve. Válasszon másik alapértelmezett raktárt.</translation>
    </message>
    <message>
        <source>The cost centre chosen as the default was deleted on another workstation, so the settings were not saved. Choose another default cost centre.</source>
        <translation>Az alapértelmezettnek választott költséghelyet egy másik munkaállomáson törölték, ezért a beállítások nem lettek mentve. Válasszon másik alapértelmezett költséghelyet.</translation>
    </message>
    <message>
        <source>The key of the stored passwords and keys is replaced only by an administrator starting afresh with a new key. Nothing was saved.</source>
        <translation>A tárolt jelszavak és kulcsok kulcsát csak egy rendszergazda cserélheti le, új kulccsal újrakezdve. Semmi sem lett mentve.</translation>
    </message>
    <message>
        <source>Only an administrator may start afresh with a new key of the stored passwords and keys. Nothing was changed.</source>
        <translation>A tárolt jelszavak és kulcsok új kulccsal való újrakezdése csak rendszergazdának megengedett. Semmi sem változott.</translation>
    </message>
    <message>
        <source>The database names no key of stored passwords and keys yet: the first one stored names it. Nothing was changed.</source>
        <translation>Az adatbázis még nem nevez meg kulcsot a tárolt jelszavakhoz és kulcsokhoz: az elsőként tárolt nevezi meg. Semmi sem változott.</translation>
    </message>
    <message>
        <source>This workstation holds the key of the stored passwords and keys of the database: nothing is lost, and nothing was changed.</source>
        <translation>Ez a munkaállomás rendelkezik az adatbázisban tárolt jelszavak és kulcsok kulcsával: semmi sem veszett el, és semmi sem változott.</translation>
    </message>
    <message>
        <source>Another workstation has meanwhile changed the key of the stored passwords and keys of the database. Nothing was changed here.</source>
        <translation>Egy másik munkaállomás időközben megváltoztatta az adatbázisban tárolt jelszavak és kulcsok kulcsát. Itt semmi sem változott.</translation>
    </message>
    <message>
        <source>The country &quot;%1&quot; of the company&apos;s address was deleted on another workstation, so the settings were not saved. Choose another country.</source>
        <translation>A cég címének „%1” országát egy másik munkaállomáson törölték, ezért a beállítások nem lettek mentve. Válasszon másik országot.</translation>
    </message>
    <message>
        <source>%1 of the test service</source>
        <translation>%1 (teszt szolgáltatás)</translation>
    </message>
    <message>
        <source>%1 of the production service</source>
        <translation>%1 (éles szolgáltatás)</translation>
    </message>
    <message>
        <source>%1: the value entered cannot be stored, so nothing was saved. %2</source>
        <translation>%1: a megadott érték nem tárolható, ezért semmi sem lett mentve. %2</translation>
    </message>
    <message>
        <source>The OpenSSL library (libcrypto) cannot be loaded, so nothing can be enciphered.</source>
        <translation>Az OpenSSL könyvtár (libcrypto) nem tölthető be, ezért semmit sem lehet titkosítani.</translation>
    </message>
</context>
<context>
    <name>TB::SettingsDlg</name>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Default currency is not set!</source>
        <translation>Nincs beállítva az alapértelmezett pénznem!</translation>
    </message>
    <message>
        <source>Format of the bank account is invalid or empty!</source>
        <translation>A bankszámlaszám formátuma hibás, vagy üres!</translation>
    </message>
    <message>
        <source>Format of the bank account (currency 1) is invalid or empty!</source>
        <translation>A devizaszámla (1) formátuma hibás, vagy üres!</translation>
    </message>
    <message>
        <source>Format of the bank account (currency 2) is invalid or empty!</source>
        <translation>A devizaszámla (2) formátuma hibás, vagy üres!</translation>
    </message>
    <message>
        <source>Format of the bank account (currency 3) is invalid or empty!</source>
        <translation>A devizaszámla (3) formátuma hibás, vagy üres!</translation>
    </message>
    <message>
        <source>Area code can not be empty!</source>
        <translation>Az irányítószám nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid area code format!</source>
        <translation>Hibás irányítószám-formátum!</translation>
    </message>
    <message>
        <source>The format of Hungarian tax-number is invalid or it is empty!</source>
        <translation>A magyar adószám formátuma hibás, vagy üres!</translation>
    </message>
    <message>
        <source>The software developer&apos;s name and contact sent to the tax authority can not be empty!</source>
        <translation>Az adóhatóságnak küldött szoftverfejlesztői név és elérhetőség nem lehet üres!</translation>
    </message>
    <message>
        <source>The folder %1 does not exist!</source>
        <translation>A(z) %1 mappa nem létezik!</translation>
    </message>
    <message>
        <source>Mail is switched on, but no mail can be sent without the company&apos;s e-mail address, which every mail is sent from.</source>
        <translation>A levélküldés be van kapcsolva, de a cég e-mail címe nélkül nem küldhető levél, mert minden levél erről a címről megy.</translation>
    </message>
    <message>
        <source>Mail is switched on, but no mail can be sent from the company&apos;s e-mail address &quot;%1&quot;: it is not an e-mail address.</source>
        <translation>A levélküldés be van kapcsolva, de a cég e-mail címéről („%1”) nem küldhető levél: ez nem e-mail cím.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Kép megnyitása</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Képfájlok (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>A(z) %1 fájl nem olvasható.</translation>
    </message>
    <message>
        <source>The file %1 is not an image. The logo stays as it was.</source>
        <translation>A(z) %1 fájl nem kép. Az embléma nem változik.</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nincs megadva</translation>
    </message>
    <message>
        <source>A currency that is not offered is added in the Basics menu, Currencies (close the settings first).</source>
        <translation>A listában nem szereplő pénznemet az Alapadatok menü Pénznemek pontjában lehet felvenni (előbb zárja be a beállításokat).</translation>
    </message>
    <message>
        <source> (set with the payment method)</source>
        <translation> (a fizetési módnál állítható)</translation>
    </message>
    <message>
        <source>The deadline of the payment method chosen above. It is set with the payment method in the Basics menu, Payment Methods (close the settings first).</source>
        <translation>A fent választott fizetési mód határideje. A fizetési módnál állítható, az Alapadatok menü Fizetési módok pontjában (előbb zárja be a beállításokat).</translation>
    </message>
    <message>
        <source>Tab &quot;%1&quot;, field &quot;%2&quot;.</source>
        <translation>Fül: „%1”, mező: „%2”.</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Kérdés</translation>
    </message>
    <message>
        <source>The settings have changes that are not saved. Close the window and discard them?</source>
        <translation>A beállításokban mentetlen módosítások vannak. Bezárja az ablakot, és elveti őket?</translation>
    </message>
    <message>
        <source>The password travels unencrypted over this connection: anyone on the network between this workstation and the mail server can read it.</source>
        <translation>Ezen a kapcsolaton a jelszó titkosítás nélkül megy: a munkaállomás és a levelezőkiszolgáló közötti hálózaton bárki elolvashatja.</translation>
    </message>
    <message>
        <source>Over an unsecured connection the password is not sent, so the mail server will refuse the login. Choose SSL/TLS or STARTTLS; only if the server offers neither, &quot;%1&quot;.</source>
        <translation>Titkosítatlan kapcsolaton a program nem küldi el a jelszót, ezért a levelezőkiszolgáló elutasítja a bejelentkezést. Válassza az SSL/TLS vagy a STARTTLS lehetőséget; csak ha a kiszolgáló egyiket sem kínálja, ezt: „%1”.</translation>
    </message>
    <message>
        <source>The settings show what is stored now, with your changes to the fields you edited: check them and save again.</source>
        <translation>A beállítások most a tárolt értékeket mutatják, a módosított mezőkben az Ön módosításaival: ellenőrizze őket, és mentsen újra.</translation>
    </message>
    <message>
        <source>The settings are saved, but the invoices that only the tax authority&apos;s test service took could not be counted: %1</source>
        <translation>A beállítások mentésre kerültek, de a csak a NAV teszt szolgáltatásába beküldött számlák nem számolhatók meg: %1</translation>
    </message>
    <message>
        <source>Invoices reported only to the tax authority&apos;s test service: %1. They are not reported to the production service by themselves: choose each in the document lists (&quot;Closed invoices&quot;) and use &quot;Send invoice to the production service of NAV&quot; in the &quot;NAV Online Invoice&quot; menu.</source>
        <translation>Csak a NAV teszt szolgáltatásába beküldött számlák: %1. Ezeket a program magától nem küldi be az éles szolgáltatásba: válassza ki egyenként a bizonylatlistákban („Lezárt számlák”), és használja a „NAV Online Számla” menü „Számla beküldése a NAV éles szolgáltatásába” pontját.</translation>
    </message>
    <message>
        <source>Fill in the mail server first: the test mail goes through it.</source>
        <translation>Előbb adja meg a levelezőszervert: a próbalevél azon át megy.</translation>
    </message>
    <message>
        <source>Fill in the address the test mail goes to.</source>
        <translation>Adja meg a címet, ahová a próbalevél megy.</translation>
    </message>
    <message>
        <source>The address the test mail goes to is not an e-mail address: %1</source>
        <translation>A próbalevél címe nem e-mail cím: %1</translation>
    </message>
    <message>
        <source>Fill in the company&apos;s e-mail address first: the test mail is sent from it.</source>
        <translation>Előbb adja meg a cég e-mail címét: a próbalevél arról megy.</translation>
    </message>
    <message>
        <source>The company&apos;s e-mail address is not an e-mail address: %1</source>
        <translation>A cég e-mail címe nem e-mail cím: %1</translation>
    </message>
    <message>
        <source>Fill in the password of the mail server&apos;s user %1.</source>
        <translation>Adja meg a levelezőszerver %1 felhasználójának jelszavát.</translation>
    </message>
    <message>
        <source>Tab &quot;%1&quot;, column &quot;%2&quot;, field &quot;%3&quot;.</source>
        <translation>Fül: „%1”, oszlop: „%2”, mező: „%3”.</translation>
    </message>
    <message>
        <source>Invoices reported by a version before 1.20, which did not record which service took them: %1. One that was reported to the test service alone is sent to the production service the same way: the production service is asked first, and an invoice it holds already is not sent again.</source>
        <translation>Az 1.20 előtti programváltozatok által beküldött számlák, amelyeknél nincs feljegyezve, melyik szolgáltatás vette át őket: %1. Amelyiket csak a teszt szolgáltatásba küldték be, ugyanígy küldhető be az éles szolgáltatásba: a program előbb megkérdezi az éles szolgáltatást, és azt a számlát, amelyet az már ismer, nem küldi be újra.</translation>
    </message>
    <message>
        <source>Invoices not sent yet go as %1.</source>
        <translation>A még be nem küldött számlákat a program %1 felhasználóként küldi be.</translation>
    </message>
    <message>
        <source>Save the settings?</source>
        <translation>Menti a beállításokat?</translation>
    </message>
    <message>
        <source>The invoices under way at the tax authority could not be counted, so nothing was saved: %1</source>
        <translation>A NAV-nál folyamatban lévő számlák nem számolhatók meg, ezért a program semmit sem mentett: %1</translation>
    </message>
    <message>
        <source>The company&apos;s tax number does not begin with an eight-digit taxpayer id, which every request to the tax authority names.</source>
        <translation>A cég adószáma nem nyolcjegyű adózói azonosítóval kezdődik, pedig minden NAV-kérés ezzel azonosítja a céget.</translation>
    </message>
    <message>
        <source>%1 accepted the technical user %2 and its keys: the connection works.</source>
        <translation>%1 elfogadta a technikai felhasználót (%2) és a kulcsait: a kapcsolat működik.</translation>
    </message>
    <message>
        <source>Invoices under way that %2 took from its technical user %3: %1. They are asked about only as that user: after this save each %4 (shown in the document lists) until that user&apos;s access is entered again.</source>
        <translation>Folyamatban lévő számlák, amelyeket %2 a technikai felhasználójától (%3) vett át: %1. A program ezekről csak e felhasználóként kérdez: a mentés után mindegyik %4 (a dokumentumlistákban látható), amíg e felhasználó hozzáférését újra meg nem adják.</translation>
    </message>
    <message>
        <source>No password or key is stored under it now.</source>
        <translation>Jelenleg nincs alatta tárolt jelszó vagy kulcs.</translation>
    </message>
    <message>
        <source>Lost for good, as no workstation can read them without that key file: %1.</source>
        <translation>Végleg elvesznek, mert e kulcsfájl nélkül egyetlen munkaállomás sem tudja olvasni őket: %1.</translation>
    </message>
    <message>
        <source>Start afresh with a new key for the stored passwords and keys?

They are enciphered with the key %1, made on the workstation &quot;%2&quot; on %3, which this workstation does not hold. %4

A new key is made here and the database names it; the passwords and keys are then entered again, and every other workstation of this database needs a copy of the new key file.

Do it only if no workstation and no backup holds the key file %5 any longer: otherwise copy that file here instead.</source>
        <translation>Újrakezdi új kulccsal a tárolt jelszavakat és kulcsokat?

A(z) „%2” munkaállomás által %3-kor készített %1 kulccsal vannak titkosítva, amellyel ez a munkaállomás nem rendelkezik. %4

Ez a munkaállomás új kulcsot készít, és az adatbázis azt nevezi meg; a jelszavakat és a kulcsokat ezután újra meg kell adni, és az adatbázis minden más munkaállomásának szüksége lesz az új kulcsfájl egy másolatára.

Csak akkor tegye, ha a(z) %5 kulcsfájl már egyetlen munkaállomáson és biztonsági mentésben sincs meg: különben inkább azt a fájlt másolja ide.</translation>
    </message>
    <message>
        <source>The database names the new key %1, made on this workstation. Enter the passwords and keys again (tabs &quot;%2&quot; and &quot;%3&quot;) and save. Then copy the key file %4 to every other workstation of this database, readable by its owner only.</source>
        <translation>Az adatbázis az ezen a munkaállomáson készített új %1 kulcsot nevezi meg. Adja meg újra a jelszavakat és a kulcsokat („%2” és „%3” fül), és mentse. Ezután másolja át a(z) %4 kulcsfájlt az adatbázis minden más munkaállomására, csak a tulajdonosa számára olvashatóan.</translation>
    </message>
    <message>
        <source>Connection test</source>
        <translation>Kapcsolatteszt</translation>
    </message>
    <message>
        <source>Waiting for the answer of %1 (%2), at most %3 seconds.</source>
        <translation>Várakozás %1 válaszára (%2), legfeljebb %3 másodpercig.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Fill in the technical user, its password and its keys in the column of the service tried first: the connection test takes them from there.</source>
        <translation>Előbb töltse ki a kipróbált szolgáltatás oszlopában a technikai felhasználót, a jelszavát és a kulcsait: a kapcsolatteszt onnan veszi őket.</translation>
    </message>
    <message>
        <source>Invoices issued in production mode and under way at the tax authority&apos;s production service (queued, sent or being processed): %1. They are reported and followed there to their end, as its technical user %2, also in test mode; invoices issued in test mode go to the test service, when its access is entered.</source>
        <translation>Éles üzemmódban kiállított, a NAV éles szolgáltatásánál folyamatban lévő számlák (beküldésre várnak, beküldve vagy feldolgozás alatt): %1. A program ezeket teszt üzemmódban is beküldi, és ott követi a végükig (technikai felhasználó: %2); a teszt üzemmódban kiállított számlák a teszt szolgáltatásba kerülnek, ha annak hozzáférési adatai meg vannak adva.</translation>
    </message>
    <message>
        <source>Invoices under way at the tax authority&apos;s test service (queued, sent or being processed): %1. They are reported and followed there to their end, as its technical user %2, also in production mode, and are not reported to the production service by themselves.</source>
        <translation>A NAV teszt szolgáltatásánál folyamatban lévő számlák (beküldésre várnak, beküldve vagy feldolgozás alatt): %1. A program ezeket éles üzemmódban is oda küldi be, és ott követi a végükig (technikai felhasználó: %2); az éles szolgáltatásba magától nem küldi be őket.</translation>
    </message>
    <message>
        <source>The program is in production mode, and the access to the tax authority&apos;s production service is not entered (tab &quot;NAV Online Invoice&quot;, column &quot;Production service&quot;): nothing is reported, and no invoice can be issued, until it is entered.</source>
        <translation>A program éles üzemmódban van, de a NAV éles szolgáltatásának hozzáférési adatai nincsenek megadva („NAV Online Számla” fül, „Éles szolgáltatás” oszlop): amíg meg nem adják őket, semmi sem kerül beküldésre, és számla sem állítható ki.</translation>
    </message>
</context>
<context>
    <name>TB::SqlTable</name>
    <message>
        <source>The text &quot;%1&quot; is too long: at most %2 characters can be stored.</source>
        <translation>A(z) „%1” szöveg túl hosszú: legfeljebb %2 karakter tárolható.</translation>
    </message>
    <message>
        <source>%1 contains a NUL character, which cannot be stored. Remove it and try again.</source>
        <translation>%1: a szöveg NUL karaktert tartalmaz, amely nem tárolható. Távolítsa el, és próbálja újra.</translation>
    </message>
    <message>
        <source>Another user</source>
        <translation>Egy másik felhasználó</translation>
    </message>
    <message>
        <source>%1 changed this record after you had opened it, so your changes were not saved.</source>
        <translation>%1 módosította ezt a rekordot, miután Ön megnyitotta, ezért a módosításai nem lettek mentve.</translation>
    </message>
    <message>
        <source>%1 changed this record at %2, after you had opened it, so your changes were not saved.</source>
        <translation>%1 %2-kor módosította ezt a rekordot, miután Ön megnyitotta, ezért a módosításai nem lettek mentve.</translation>
    </message>
    <message>
        <source>This record was deleted on another workstation after you had opened it, so it was not saved again.</source>
        <translation>Ezt a rekordot egy másik munkaállomáson törölték, miután Ön megnyitotta, ezért nem lett újra mentve.</translation>
    </message>
    <message>
        <source>A record with the key &quot;%1&quot; has been stored meanwhile, so this one was not saved. Open that record to change it.</source>
        <translation>Időközben „%1” kulccsal már tároltak egy rekordot, ezért ez nem lett mentve. A módosításhoz nyissa meg azt a rekordot.</translation>
    </message>
</context>
<context>
    <name>TB::StorageItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
</context>
<context>
    <name>TB::TaxOfficeExportDialog</name>
    <message>
        <source>Start date</source>
        <translation>Kezdő dátum</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Záró dátum</translation>
    </message>
    <message>
        <source>Please select the export file</source>
        <translation>Kérem, válassza ki az export fájlt</translation>
    </message>
    <message>
        <source>XML file (*.xml)</source>
        <translation>XML fájl (*.xml)</translation>
    </message>
    <message>
        <source>Please choose the file to export to.</source>
        <translation>Kérem, adja meg az export fájlt.</translation>
    </message>
    <message>
        <source>%1 invoices exported to %2 successfully!</source>
        <translation>%1 számla sikeresen exportálva ide: %2</translation>
    </message>
    <message>
        <source>The invoice numbers must be whole numbers.</source>
        <translation>A számlasorszámok csak egész számok lehetnek.</translation>
    </message>
    <message>
        <source>The first invoice number is greater than the last one.</source>
        <translation>A kezdő számlasorszám nagyobb a zárónál.</translation>
    </message>
    <message>
        <source>Error during SQL query: %1</source>
        <translation>Hiba az SQL lekérdezés közben: %1</translation>
    </message>
    <message>
        <source>No invoice was found in the chosen range, nothing was written.</source>
        <translation>A választott tartományban nincs számla, a fájl nem készült el.</translation>
    </message>
    <message>
        <source>Unable to load invoice %1: %2</source>
        <translation>A(z) %1 számla nem tölthető be: %2</translation>
    </message>
    <message>
        <source>Invalid invoice format: %1</source>
        <translation>Érvénytelen számlaformátum: %1</translation>
    </message>
    <message>
        <source>issue date</source>
        <translation>számla kelte</translation>
    </message>
    <message>
        <source>delivery date</source>
        <translation>teljesítés dátuma</translation>
    </message>
    <message>
        <source>seller&apos;s tax number</source>
        <translation>eladó adószáma</translation>
    </message>
    <message>
        <source>seller&apos;s name</source>
        <translation>eladó neve</translation>
    </message>
    <message>
        <source>seller&apos;s postal code</source>
        <translation>eladó irányítószáma</translation>
    </message>
    <message>
        <source>customer&apos;s name</source>
        <translation>vevő neve</translation>
    </message>
    <message>
        <source>customer&apos;s postal code</source>
        <translation>vevő irányítószáma</translation>
    </message>
    <message>
        <source>These invoices lack data that the audit file requires, nothing was written: %1</source>
        <translation>Ezekből a számlákból hiányzik az adatexport által megkövetelt adat, a fájl nem készült el: %1</translation>
    </message>
    <message>
        <source>Year of the invoice numbers</source>
        <translation>Számlasorszámok éve</translation>
    </message>
</context>
<context>
    <name>TB::TaxpayerCheck</name>
    <message>
        <source>the tax authority&apos;s online service cannot be reached (no answer within %1 seconds).</source>
        <translation>a NAV online szolgáltatása nem érhető el (%1 másodpercen belül nem érkezett válasz).</translation>
    </message>
    <message>
        <source>the tax authority&apos;s online service cannot be reached (%1).</source>
        <translation>a NAV online szolgáltatása nem érhető el (%1).</translation>
    </message>
    <message>
        <source>the tax authority refused the question: %1</source>
        <translation>a NAV elutasította a lekérdezést: %1</translation>
    </message>
    <message>
        <source>the company&apos;s own tax number is not set, or does not begin with an eight-digit taxpayer id (Settings, tab &quot;Company details&quot;).</source>
        <translation>a cég saját adószáma nincs megadva, vagy nem nyolcjegyű adózói azonosítóval kezdődik (Beállítások, „Cégadatok” fül).</translation>
    </message>
    <message>
        <source>the access to the tax authority&apos;s test service is not set (Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Test service&quot;).</source>
        <translation>a NAV teszt szolgáltatásának hozzáférése nincs megadva (Beállítások, „NAV Online Számla” fül, „Teszt szolgáltatás” oszlop).</translation>
    </message>
    <message>
        <source>the access to the tax authority&apos;s production service is not set (Settings, tab &quot;NAV Online Invoice&quot;, column &quot;Production service&quot;).</source>
        <translation>a NAV éles szolgáltatásának hozzáférése nincs megadva (Beállítások, „NAV Online Számla” fül, „Éles szolgáltatás” oszlop).</translation>
    </message>
</context>
<context>
    <name>TB::TestMail</name>
    <message>
        <source>Qt Tallowbridge test mail</source>
        <translation>Qt Tallowbridge próbalevél</translation>
    </message>
    <message>
        <source>Hello,

this is the test mail of Qt Tallowbridge: mail sent through the mail server %1 on port %2 arrives.

Qt Tallowbridge</source>
        <translation>Üdvözöljük!

Ez a Qt Tallowbridge próbalevele: a(z) %1 levelezőszerveren át, a(z) %2 porton küldött levél megérkezik.

Qt Tallowbridge</translation>
    </message>
    <message>
        <source>Connecting to the mail server...</source>
        <translation>Kapcsolódás a levelezőszerverhez...</translation>
    </message>
    <message>
        <source>Logging in...</source>
        <translation>Bejelentkezés...</translation>
    </message>
    <message>
        <source>Sending the test mail...</source>
        <translation>A próbalevél küldése...</translation>
    </message>
    <message>
        <source>The mail server took the test mail to %1.</source>
        <translation>A levelezőszerver átvette a(z) %1 címre szóló próbalevelet.</translation>
    </message>
</context>
<context>
    <name>TB::Trunk</name>
    <message>
        <source>The VAT rate chosen for the item &quot;%1&quot; was deleted on another workstation, so the item was not saved. Choose another VAT rate.</source>
        <translation>A(z) „%1” cikkhez választott áfakulcsot egy másik munkaállomáson törölték, ezért a cikk nem lett mentve. Válasszon másik áfakulcsot.</translation>
    </message>
    <message>
        <source>The group type chosen for the item &quot;%1&quot; was deleted on another workstation, so the item was not saved. Choose another group type.</source>
        <translation>A(z) „%1” cikkhez választott csoporttípust egy másik munkaállomáson törölték, ezért a cikk nem lett mentve. Válasszon másik csoporttípust.</translation>
    </message>
    <message>
        <source>The supplier chosen for the item &quot;%1&quot; was deleted on another workstation, so the item was not saved. Choose another supplier.</source>
        <translation>A(z) „%1” cikkhez választott szállítót egy másik munkaállomáson törölték, ezért a cikk nem lett mentve. Válasszon másik szállítót.</translation>
    </message>
    <message>
        <source>The producer chosen for the item &quot;%1&quot; was deleted on another workstation, so the item was not saved. Choose another producer.</source>
        <translation>A(z) „%1” cikkhez választott gyártót egy másik munkaállomáson törölték, ezért a cikk nem lett mentve. Válasszon másik gyártót.</translation>
    </message>
</context>
<context>
    <name>TB::TrunkItemEditorDlg</name>
    <message>
        <source>Storage code</source>
        <translation>Raktári kód</translation>
    </message>
    <message>
        <source>Order code</source>
        <translation>Rendelési kód</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Szállító</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Gyártó</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Csoport</translation>
    </message>
    <message>
        <source>Group type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>Áfa</translation>
    </message>
    <message>
        <source>Netto prise</source>
        <translation>Nettó beszerzési ár</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Nettó eladási ár</translation>
    </message>
    <message>
        <source>Minimal stock</source>
        <translation>Minimális készlet</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Beszerzési idő (nap)</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Mennyiségi egység</translation>
    </message>
    <message>
        <source>Vtsz/Szj</source>
        <translation>VTSZ/SZJ</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Módosítva</translation>
    </message>
    <message>
        <source>Modified by</source>
        <translation>Módosította</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Storage code can not be empty!</source>
        <translation>A raktári kód nem lehet üres!</translation>
    </message>
    <message>
        <source>Order code can not be empty!</source>
        <translation>A rendelési kód nem lehet üres!</translation>
    </message>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>Please, select from Supplier list!</source>
        <translation>Kérem, válasszon szállítót!</translation>
    </message>
    <message>
        <source>Please, select from Producer list!</source>
        <translation>Kérem, válasszon gyártót!</translation>
    </message>
    <message>
        <source>Please, select from Group list!</source>
        <translation>Kérem, válasszon csoportot!</translation>
    </message>
    <message>
        <source>Please, select from Group type list!</source>
        <translation>Kérem, válasszon típust!</translation>
    </message>
    <message>
        <source>Please, select from VAT list!</source>
        <translation>Kérem, válasszon áfakulcsot!</translation>
    </message>
    <message>
        <source>Unit can not be empty!</source>
        <translation>A mennyiségi egység nem lehet üres!</translation>
    </message>
    <message>
        <source>Customs Code can not be empty!</source>
        <translation>A VTSZ/SZJ szám nem lehet üres!</translation>
    </message>
    <message>
        <source>Invalid field</source>
        <translation>Hibás mező</translation>
    </message>
    <message>
        <source>The item %1 could not be saved.</source>
        <translation>A(z) %1 cikk nem menthető.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Saved successfully</source>
        <translation>Sikeres mentés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Do you really want to delete %1 (%2)?</source>
        <translation>Valóban törli a(z) %1 (%2) cikket?</translation>
    </message>
    <message>
        <source>This code not exists in the database: %1</source>
        <translation>Ez a kód nincs az adatbázisban: %1</translation>
    </message>
    <message>
        <source>Deleted successfully</source>
        <translation>Sikeres törlés</translation>
    </message>
    <message>
        <source>You have unsaved changes!</source>
        <translation>Nem mentett módosítások!</translation>
    </message>
    <message>
        <source>You have not saved the modifications of the trunk item.
Do you want to continue?</source>
        <translation>A cikk módosításai nincsenek elmentve.
Folytatja?</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Kép megnyitása</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Képfájlok (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>The file %1 could not be read:
%2</source>
        <translation>A(z) %1 fájl nem olvasható:
%2</translation>
    </message>
    <message>
        <source>The file %1 is not a picture that can be shown; the picture was not changed.</source>
        <translation>A(z) %1 fájl nem megjeleníthető kép; a cikk képe nem változott.</translation>
    </message>
    <message>
        <source>The description is too long (max. %1)!</source>
        <translation>A leírás túl hosszú (legfeljebb %1 karakter)!</translation>
    </message>
    <message>
        <source>The window shows the item as it is stored now, with your changes to the fields you edited: check them and save again.</source>
        <translation>Az ablak a cikket a jelenleg tárolt adatokkal és az Ön által módosított mezők értékeivel mutatja: ellenőrizze őket, és mentse újra.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Kiválasztás</translation>
    </message>
    <message>
        <source>Choose an article first: type its storage code, or double-click it among the results of the Search tab.</source>
        <translation>Előbb válasszon cikket: írja be a cikkszámát, vagy kattintson rá duplán a Keresés fül találatai között.</translation>
    </message>
    <message>
        <source>%1 is of the type &quot;%2&quot;, so it cannot be the producer. Edit it, set its type to &quot;%3&quot; or &quot;%4&quot;, then select it again.</source>
        <translation>%1 típusa &quot;%2&quot;, ezért nem lehet gyártó. Módosítsa, állítsa a típusát &quot;%3&quot; vagy &quot;%4&quot; értékre, majd válassza ki újra.</translation>
    </message>
    <message>
        <source>%1 is of the type &quot;%2&quot;, so it cannot be the supplier. Edit it, set its type to &quot;%3&quot; or &quot;%4&quot;, then select it again.</source>
        <translation>%1 típusa &quot;%2&quot;, ezért nem lehet szállító. Módosítsa, állítsa a típusát &quot;%3&quot; vagy &quot;%4&quot; értékre, majd válassza ki újra.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>You have not saved the modifications of the trunk item.
Close the window and discard them?</source>
        <translation>A cikk módosításai nincsenek elmentve.
Bezárja az ablakot, és elveti őket?</translation>
    </message>
</context>
<context>
    <name>TB::TrunkPropertyItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>You should select a type!</source>
        <translation>Válasszon típust!</translation>
    </message>
</context>
<context>
    <name>TB::TrunkSearchWidget</name>
    <message>
        <source>Storage code</source>
        <translation>Raktári kód</translation>
    </message>
    <message>
        <source>Order code</source>
        <translation>Rendelési kód</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Szállító</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Gyártó</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Csoport</translation>
    </message>
    <message>
        <source>Group type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>(begin like)</source>
        <translation>(így kezdődik)</translation>
    </message>
</context>
<context>
    <name>TB::TypedNumber</name>
    <message>
        <source>%1: a number from %2 to %3 can be typed.</source>
        <translation>%1: %2 és %3 közötti szám írható be.</translation>
    </message>
    <message>
        <source>%1: at most %2 can be typed.</source>
        <translation>%1: legfeljebb %2 írható be.</translation>
    </message>
    <message>
        <source>%1: only digits, a minus sign in front and one decimal comma or point can be typed.</source>
        <translation>%1: csak számjegy, elöl mínuszjel és egy tizedesvessző vagy tizedespont írható be.</translation>
    </message>
    <message>
        <source>%1: only digits and one decimal comma or point can be typed.</source>
        <translation>%1: csak számjegy és egy tizedesvessző vagy tizedespont írható be.</translation>
    </message>
    <message>
        <source>%1: only digits and a minus sign in front can be typed.</source>
        <translation>%1: csak számjegy és elöl mínuszjel írható be.</translation>
    </message>
    <message>
        <source>%1: only digits can be typed.</source>
        <translation>%1: csak számjegy írható be.</translation>
    </message>
    <message>
        <source>%1: digits can only be grouped by three, as in 1 234 567,5.</source>
        <translation>%1: a számjegyek csak hármasával csoportosíthatók, például 1 234 567,5.</translation>
    </message>
    <message>
        <source>%1: negative numbers cannot be typed.</source>
        <translation>%1: negatív szám nem írható be.</translation>
    </message>
    <message>
        <source>%1: only whole numbers can be typed.</source>
        <translation>%1: csak egész szám írható be.</translation>
    </message>
    <message>
        <source>%1: at most %2 decimals can be typed.</source>
        <translation>%1: legfeljebb %2 tizedesjegy írható be.</translation>
    </message>
    <message>
        <source>%1: type a number.</source>
        <translation>%1: írjon be egy számot.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number.</source>
        <translation>%1: „%2” nem szám.</translation>
    </message>
    <message>
        <source>%1: at most %2 digits can be typed: the database stores the number in double precision, which holds no more exactly.</source>
        <translation>%1: legfeljebb %2 számjegy írható be: az adatbázis dupla pontosságú számként tárolja, amely ennél többet nem őriz meg pontosan.</translation>
    </message>
    <message>
        <source>%1: at least %2 must be typed.</source>
        <translation>%1: az érték legalább %2 legyen.</translation>
    </message>
    <message>
        <source>%1: 0 cannot be taken.</source>
        <translation>%1: a 0 nem fogadható el.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s invoice data takes no more.</source>
        <translation>A NAV-nak küldött számlaadat ennél többet nem fogad el.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s invoice data takes a discount below 100 % with at most two decimals.</source>
        <translation>A NAV-nak küldött számlaadat 100 % alatti, legfeljebb két tizedesjegyű engedményt fogad el.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s invoice data takes a VAT rate below 100 % with at most two decimals.</source>
        <translation>A NAV-nak küldött számlaadat 100 % alatti, legfeljebb két tizedesjegyű áfakulcsot fogad el.</translation>
    </message>
    <message>
        <source>The tax authority&apos;s invoice data takes an exchange rate with at most six decimals.</source>
        <translation>A NAV-nak küldött számlaadat legfeljebb hat tizedesjegyű árfolyamot fogad el.</translation>
    </message>
    <message>
        <source>An item&apos;s price becomes the unit price of invoice lines, which the tax authority&apos;s invoice data takes with at most 10 decimals and 12 digits before the decimal point.</source>
        <translation>A cikk ára a számlasorok egységára lesz, amelyet a NAV-nak küldött számlaadat legfeljebb 10 tizedesjeggyel és a tizedesjel előtt 12 számjeggyel fogad el.</translation>
    </message>
    <message>
        <source>%1: digits can only be grouped by three, as in 1 234 567.</source>
        <translation>%1: a számjegyek csak hármasával csoportosíthatók, például 1 234 567.</translation>
    </message>
</context>
<context>
    <name>TB::UnpaidDeliveryNotesModel</name>
    <message>
        <source>Delivery note</source>
        <translation>Szállítólevél</translation>
    </message>
    <message>
        <source>Net sum</source>
        <translation>Nettó összeg</translation>
    </message>
    <message>
        <source>Tax</source>
        <translation>ÁFA</translation>
    </message>
    <message>
        <source>Brutto sum</source>
        <translation>Bruttó összeg</translation>
    </message>
</context>
<context>
    <name>TB::User</name>
    <message>
        <source>Only an administrator can change the users.</source>
        <translation>Csak adminisztrátor módosíthatja a felhasználókat.</translation>
    </message>
    <message>
        <source>The user %1 already exists.</source>
        <translation>A(z) %1 felhasználó már létezik.</translation>
    </message>
    <message>
        <source>The last administrator must keep the right &quot;%1&quot;.</source>
        <translation>Az utolsó adminisztrátortól nem vehető el a(z) „%1” jogosultság.</translation>
    </message>
    <message>
        <source>Password can not be empty!</source>
        <translation>A jelszó nem lehet üres!</translation>
    </message>
    <message>
        <source>You cannot delete yourself.</source>
        <translation>Saját magát nem törölheti.</translation>
    </message>
    <message>
        <source>The last administrator cannot be deleted.</source>
        <translation>Az utolsó adminisztrátor nem törölhető.</translation>
    </message>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>Password checking is failed: the two password is not the same!</source>
        <translation>A jelszó ellenőrzése sikertelen: a két jelszó nem egyezik!</translation>
    </message>
    <message>
        <source>The first administrator can only be created while there is no user.</source>
        <translation>Az első adminisztrátor csak akkor hozható létre, ha még nincs felhasználó.</translation>
    </message>
    <message>
        <source>The user %1 does not exist; another workstation may have deleted it.</source>
        <translation>Nincs ilyen felhasználó: %1; lehet, hogy egy másik munkaállomáson törölték.</translation>
    </message>
    <message>
        <source>This needs the right &quot;%1&quot;, which the logged-in user does not have.</source>
        <translation>Ehhez a(z) „%1” jog szükséges, amellyel a bejelentkezett felhasználó nem rendelkezik.</translation>
    </message>
</context>
<context>
    <name>TB::UserEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>Userid can not be empty!</source>
        <translation>A felhasználói azonosító nem lehet üres!</translation>
    </message>
    <message>
        <source>You should set permision to the user!</source>
        <translation>Adjon jogosultságot a felhasználónak!</translation>
    </message>
    <message>
        <source>Password can not be empty!</source>
        <translation>A jelszó nem lehet üres!</translation>
    </message>
    <message>
        <source>Password checking is failed: the two password is not the same!</source>
        <translation>A jelszó ellenőrzése sikertelen: a két jelszó nem egyezik!</translation>
    </message>
</context>
<context>
    <name>TB::VatItemEditorDlg</name>
    <message>
        <source>Name can not be empty!</source>
        <translation>A név nem lehet üres!</translation>
    </message>
    <message>
        <source>VAT percentage should be greater than or equal with zero and less then 100!</source>
        <translation>Az áfa mértéke legalább nulla és 100-nál kisebb legyen!</translation>
    </message>
    <message>
        <source>A VAT rate of 0 % needs an exemption or out-of-scope case: choose it under &quot;Marking tax exemption&quot;.</source>
        <translation>A 0%-os áfakulcshoz adómentességi vagy az áfa hatályán kívüli eset kell: válassza ki az „Adómentesség jelölése” mezőben.</translation>
    </message>
    <message>
        <source>The VAT percentage can have at most two decimals: the invoice data reported to the tax authority carries no more.</source>
        <translation>Az áfakulcs legfeljebb két tizedesjegyet tartalmazhat: az adóhatóságnak jelentett számlaadat ennél többet nem hordoz.</translation>
    </message>
</context>
<context>
    <name>TB::WindowsClosing</name>
    <message>
        <source>it is waiting for work in progress to end</source>
        <translation>egy folyamatban lévő művelet végére vár</translation>
    </message>
    <message>
        <source>The window &quot;%1&quot; cannot be closed now: %2. Try again once it has ended.</source>
        <translation>A(z) „%1” ablak most nem zárható be: %2. Próbálja újra, ha véget ért.</translation>
    </message>
</context>
<context>
    <name>TBConnSettingsDlg</name>
    <message>
        <source>Database connection</source>
        <translation>Adatbázis-kapcsolat</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Kiszolgáló</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Adatbázis</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>TBSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>Company details</source>
        <translation>Cégadatok</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>Cégnév</translation>
    </message>
    <message>
        <source>Single enterpreteur:</source>
        <translation>Egyéni vállalkozó:</translation>
    </message>
    <message>
        <source>The tax office export function requires this input to be set to the correct value!</source>
        <translation>Az adóhatósági adatexport ehhez a beállítás helyes értékét igényli!</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Bank account</source>
        <translation>Bankszámlaszám</translation>
    </message>
    <message>
        <source>Bank.acc. curreny 1</source>
        <translation>Devizaszámla 1</translation>
    </message>
    <message>
        <source>Bank.acc. curreny 2</source>
        <translation>Devizaszámla 2</translation>
    </message>
    <message>
        <source>Bank.acc. curreny 3</source>
        <translation>Devizaszámla 3</translation>
    </message>
    <message>
        <source>Tax number</source>
        <translation>Adószám</translation>
    </message>
    <message>
        <source>Community tax number (EU)</source>
        <translation>Közösségi adószám (EU)</translation>
    </message>
    <message>
        <source>Registration ID</source>
        <translation>Nyilvántartási szám</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Cím</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Ország</translation>
    </message>
    <message>
        <source>Postal code</source>
        <translation>Irányítószám</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Település</translation>
    </message>
    <message>
        <source>District</source>
        <translation>Kerület</translation>
    </message>
    <message>
        <source>Street name</source>
        <translation>Közterület neve</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Közterület jellege</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Házszám</translation>
    </message>
    <message>
        <source>Building</source>
        <translation>Épület</translation>
    </message>
    <message>
        <source>Stair</source>
        <translation>Lépcsőház</translation>
    </message>
    <message>
        <source>Floor</source>
        <translation>Emelet</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Ajtó</translation>
    </message>
    <message>
        <source>NAV Online Invoice</source>
        <translation>NAV Online Számla</translation>
    </message>
    <message>
        <source>Technical user</source>
        <translation>Technikai felhasználó</translation>
    </message>
    <message>
        <source>Password of Technical user</source>
        <translation>Technikai felhasználó jelszava</translation>
    </message>
    <message>
        <source>XML Signing key</source>
        <translation>XML aláírókulcs</translation>
    </message>
    <message>
        <source>XML Exchange key</source>
        <translation>XML cserekulcs</translation>
    </message>
    <message>
        <source>Short TAX Number</source>
        <translation>Adószám törzsszáma</translation>
    </message>
    <message>
        <source>Test NAV Online connection</source>
        <translation>NAV Online kapcsolat tesztelése</translation>
    </message>
    <message>
        <source>Administrator settings</source>
        <translation>Rendszergazdai beállítások</translation>
    </message>
    <message>
        <source>Production endpoint</source>
        <translation>Éles szolgáltatás címe</translation>
    </message>
    <message>
        <source>Test endpoint</source>
        <translation>Teszt szolgáltatás címe</translation>
    </message>
    <message>
        <source>Software developer</source>
        <translation>Szoftverfejlesztő</translation>
    </message>
    <message>
        <source>Developer&apos;s contact</source>
        <translation>Fejlesztő elérhetősége</translation>
    </message>
    <message>
        <source>Developer&apos;s tax number</source>
        <translation>Fejlesztő adószáma</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Alapértékek</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Raktár</translation>
    </message>
    <message>
        <source>Cost centre</source>
        <translation>Költséghely</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Prompt in days</source>
        <translation>Fizetési határidő (nap)</translation>
    </message>
    <message>
        <source>Comments on the invoice</source>
        <translation>Megjegyzés a számlán</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Példányszám</translation>
    </message>
    <message>
        <source>Rabat</source>
        <translation>Árengedmény</translation>
    </message>
    <message>
        <source>Company logo</source>
        <translation>Cégembléma</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>Betöltés...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Password security</source>
        <translation>Jelszóbiztonság</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Algoritmus</translation>
    </message>
    <message>
        <source>Password Hash Encoder</source>
        <translation>Jelszókivonat kódolása</translation>
    </message>
    <message>
        <source>Maximum length</source>
        <translation>Legnagyobb hossz</translation>
    </message>
    <message>
        <source>Use &apos;Salt&apos;</source>
        <translation>Sózás (salt) használata</translation>
    </message>
    <message>
        <source>Password merge method</source>
        <translation>Jelszó és só összefűzése</translation>
    </message>
    <message>
        <source>Invoicing</source>
        <translation>Számlázás</translation>
    </message>
    <message>
        <source>TAX policy</source>
        <translation>Adózási mód</translation>
    </message>
    <message>
        <source>Cash Accounting</source>
        <translation>Pénzforgalmi elszámolás</translation>
    </message>
    <message>
        <source>Individually exempted from VAT</source>
        <translation>Alanyi adómentes</translation>
    </message>
    <message>
        <source>Invoice number prefix</source>
        <translation>Számlaszám előtagja</translation>
    </message>
    <message>
        <source>Proforma invoice prefix</source>
        <translation>Proforma számla előtagja</translation>
    </message>
    <message>
        <source>Prepayment request prefix</source>
        <translation>Díjbekérő előtagja</translation>
    </message>
    <message>
        <source>Delivery note number prefix</source>
        <translation>Szállítólevél előtagja</translation>
    </message>
    <message>
        <source>Invoice pattern number prefix</source>
        <translation>Számlaminta előtagja</translation>
    </message>
    <message>
        <source>Leading zeros in document numbers</source>
        <translation>Bizonylatszámok számjegyei</translation>
    </message>
    <message>
        <source>Save files of invoice automatically</source>
        <translation>Számlafájlok automatikus mentése</translation>
    </message>
    <message>
        <source>Local settings</source>
        <translation>Munkaállomás beállításai</translation>
    </message>
    <message>
        <source>Directory to store files</source>
        <translation>Fájlok mappája</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Bekapcsolva</translation>
    </message>
    <message>
        <source>SMTP Server</source>
        <translation>SMTP kiszolgáló</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Secured connection</source>
        <translation>Titkosított kapcsolat</translation>
    </message>
    <message>
        <source>SMTP Username</source>
        <translation>SMTP felhasználónév</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message>
        <source>Copy mail to</source>
        <translation>Másolat ide</translation>
    </message>
    <message>
        <source>Send test e-mail</source>
        <translation>Teszt e-mail küldése</translation>
    </message>
    <message>
        <source>Custome mail template directory</source>
        <translation>Saját levélsablonok mappája</translation>
    </message>
    <message>
        <source>User interface</source>
        <translation>Felhasználói felület</translation>
    </message>
    <message>
        <source>Autologin enabled</source>
        <translation>Automatikus bejelentkezés</translation>
    </message>
    <message>
        <source>Enable editable document editor tableview</source>
        <translation>Szerkeszthető tételtáblázat a bizonylatszerkesztőben</translation>
    </message>
    <message>
        <source>When this option is enabled the items could be selected by typing the item code or item name in the respective columns of the document editor. This could speed up the document creation.</source>
        <translation>Bekapcsolva a bizonylatszerkesztő tételei a cikkszám vagy a cikknév beírásával is kiválaszthatók a megfelelő oszlopban. Ez gyorsíthatja a bizonylatok készítését.</translation>
    </message>
    <message>
        <source>Track prices</source>
        <translation>Árak követése</translation>
    </message>
    <message>
        <source>If this option is checked the prices trunk prices will be updated when a document containing different prices is saved.</source>
        <translation>Bekapcsolva a törzsbeli árak frissülnek, ha eltérő árakat tartalmazó bizonylat kerül mentésre.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Production service</source>
        <translation>Éles szolgáltatás</translation>
    </message>
    <message>
        <source>Invoices issued in production mode are reported here, whatever the mode is when they are sent.</source>
        <translation>Az éles üzemmódban kiállított számlák ide kerülnek beküldésre, bármi legyen is az üzemmód a beküldéskor.</translation>
    </message>
    <message>
        <source>Test service</source>
        <translation>Teszt szolgáltatás</translation>
    </message>
    <message>
        <source>Start afresh with a new key...</source>
        <translation>Újrakezdés új kulccsal...</translation>
    </message>
    <message>
        <source>When the key file of the stored passwords and keys is lost on every workstation: a new key, and the passwords and keys entered again</source>
        <translation>Ha a tárolt jelszavak és kulcsok kulcsfájlja minden munkaállomáson elveszett: új kulcs, és a jelszavak és kulcsok újbóli megadása</translation>
    </message>
    <message>
        <source>Invoices issued in test mode are reported to the test service and followed there to their end; the connection test and the tax number checks of the test mode ask it too.</source>
        <translation>A teszt üzemmódban kiállított számlákat a program ide küldi be, és itt követi a végükig; a teszt üzemmód kapcsolattesztje és adószám-ellenőrzése is ezt kérdezi.</translation>
    </message>
    <message>
        <source>Test mode</source>
        <translation>Teszt üzemmód</translation>
    </message>
    <message>
        <source>Invoices issued in test mode are reported to the tax authority&apos;s test service, not to production; the connection test and the tax number checks use the test service.</source>
        <translation>A teszt üzemmódban kiállított számlák a NAV teszt szolgáltatásába kerülnek, nem az élesbe; a kapcsolatteszt és az adószám-ellenőrzés a teszt szolgáltatást használja.</translation>
    </message>
</context>
<context>
    <name>TaxOfficeExportDialog</name>
    <message>
        <source>Export data for tax office</source>
        <translation>Adatexport az adóhatóságnak</translation>
    </message>
    <message>
        <source>Export range select</source>
        <translation>Exportálandó tartomány</translation>
    </message>
    <message>
        <source>Export start</source>
        <translation>Kezdete</translation>
    </message>
    <message>
        <source>Export end</source>
        <translation>Vége</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Dátum</translation>
    </message>
    <message>
        <source>Invoice ID</source>
        <translation>Számlasorszám</translation>
    </message>
    <message>
        <source>Export to file:</source>
        <translation>Export fájl:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Létrehozás</translation>
    </message>
</context>
<context>
    <name>Trunk Property</name>
    <message>
        <source>Trunk Property List</source>
        <translation>Különleges tulajdonságok</translation>
    </message>
    <message>
        <source>Trunk Property Editor</source>
        <translation>Különleges tulajdonság szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Súlyos hiba</translation>
    </message>
</context>
<context>
    <name>TrunkItemEditorDlg</name>
    <message>
        <source>Trunk items</source>
        <translation>Cikktörzs</translation>
    </message>
    <message>
        <source>Item editor</source>
        <translation>Cikk szerkesztése</translation>
    </message>
    <message>
        <source>Storage code</source>
        <translation>Raktári kód</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>Áfa</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Order code</source>
        <translation>Rendelési kód</translation>
    </message>
    <message>
        <source>Purchasing price</source>
        <translation>Nettó beszerzési ár</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Név</translation>
    </message>
    <message>
        <source>Nettó eladási ár</source>
        <translation>Nettó eladási ár</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Szállító</translation>
    </message>
    <message>
        <source>Customs code</source>
        <translation>VTSZ/SZJ szám</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Gyártó</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Mennyiségi egység</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Csoport</translation>
    </message>
    <message>
        <source>Minimum stock</source>
        <translation>Minimális készlet</translation>
    </message>
    <message>
        <source>Group type</source>
        <translation>Típus</translation>
    </message>
    <message>
        <source>Acquisition time (day)</source>
        <translation>Beszerzési idő (nap)</translation>
    </message>
    <message>
        <source>Intermediated service</source>
        <translation>Közvetített szolgáltatás</translation>
    </message>
    <message>
        <source>Special properties</source>
        <translation>Különleges tulajdonságok</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Kép</translation>
    </message>
    <message>
        <source>Load...</source>
        <translation>Betöltés...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Keresés</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Új</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Kiválasztás</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>* required field</source>
        <translation>* kötelező mező</translation>
    </message>
</context>
<context>
    <name>User</name>
    <message>
        <source>Administrator</source>
        <translation>Rendszergazda</translation>
    </message>
    <message>
        <source>Create Documents</source>
        <translation>Bizonylatok készítése</translation>
    </message>
    <message>
        <source>Maintain Basics</source>
        <translation>Törzsadatok karbantartása</translation>
    </message>
    <message>
        <source>Run Query</source>
        <translation>Lekérdezések futtatása</translation>
    </message>
    <message>
        <source>Handle Stock</source>
        <translation>Készletkezelés</translation>
    </message>
    <message>
        <source>User List</source>
        <translation>Felhasználók listája</translation>
    </message>
    <message>
        <source>User Editor</source>
        <translation>Felhasználó szerkesztése</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Rights</source>
        <translation>Jogosultságok</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message>
        <source>Password again</source>
        <translation>Jelszó újra</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
    <message>
        <source>The users are being changed on another workstation; please try again.</source>
        <translation>A felhasználókat éppen egy másik munkaállomáson módosítják; próbálja újra.</translation>
    </message>
</context>
<context>
    <name>VX::ImportInvoiceDlg</name>
    <message>
        <source>Ready to import</source>
        <translation>Importálható</translation>
    </message>
    <message>
        <source>Import started</source>
        <translation>Importálás elkezdve</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importálva</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Importálási hiba</translation>
    </message>
    <message>
        <source>Selected %1 number of document</source>
        <translation>%1 darab bizonylat kiválasztva</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hiba</translation>
    </message>
    <message>
        <source>Error raised during reading of Vexo DB</source>
        <translation>Hiba történt a Vexo adatbázis olvasása közben</translation>
    </message>
    <message>
        <source>Do you realy want to import the following orders?</source>
        <translation>Biztosan importálni szeretné a következő megrendeléseket?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Információ</translation>
    </message>
    <message>
        <source>Failed import(s)</source>
        <translation>Sikertelen importálás(ok)</translation>
    </message>
    <message>
        <source>Imported orders</source>
        <translation>Importált megrendelések</translation>
    </message>
    <message>
        <source>Not written back to the partner system</source>
        <translation>A partnerrendszerbe nem került visszaírásra</translation>
    </message>
    <message>
        <source>Imported, but the invoice&apos;s PDF copy was not written</source>
        <translation>Importálva, de a számla PDF-példányát nem sikerült kiírni</translation>
    </message>
</context>
<context>
    <name>VX::OrderListTableModel</name>
    <message>
        <source>Order number</source>
        <translation>Megrendelésszám</translation>
    </message>
    <message>
        <source>Customer name</source>
        <translation>Vevő neve</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Szervezeti egység</translation>
    </message>
    <message>
        <source>Payment method</source>
        <translation>Fizetési mód</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Pénznem</translation>
    </message>
    <message>
        <source>Exchange rate</source>
        <translation>Árfolyam</translation>
    </message>
    <message>
        <source>Performance date</source>
        <translation>Teljesítés dátuma</translation>
    </message>
    <message>
        <source>Invoice date</source>
        <translation>Számla kelte</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Fizetési határidő</translation>
    </message>
    <message>
        <source>Invoice number</source>
        <translation>Számlaszám</translation>
    </message>
    <message>
        <source>IFLOW user</source>
        <translation>IFLOW felhasználó</translation>
    </message>
    <message>
        <source>IFLOW timestamp</source>
        <translation>IFLOW időbélyeg</translation>
    </message>
    <message>
        <source>Process user</source>
        <translation>Feldolgozó felhasználó</translation>
    </message>
    <message>
        <source>Process timestamp</source>
        <translation>Feldolgozás időbélyege</translation>
    </message>
</context>
<context>
    <name>Vat</name>
    <message>
        <source>Vat list</source>
        <translation>Áfakulcsok</translation>
    </message>
    <message>
        <source>Vat editor</source>
        <translation>Áfakulcs szerkesztése</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritikus hiba</translation>
    </message>
</context>
<context>
    <name>VexoInvoiceImport</name>
    <message>
        <source>Vexo - Invoice import</source>
        <translation>Vexo - Számla import</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Állapot</translation>
    </message>
    <message>
        <source>Timeframe</source>
        <translation>Időszak</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Frissítés</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Összes kijelölése</translation>
    </message>
    <message>
        <source>Clear selection</source>
        <translation>Kijelölés törlése</translation>
    </message>
    <message>
        <source>Import Invoices</source>
        <translation>Számlák importálása</translation>
    </message>
</context>
<context>
    <name>Worksheet</name>
    <message>
        <source>Active</source>
        <translation>Aktív</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Lezárt</translation>
    </message>
    <message>
        <source>Invoiced</source>
        <translation>Számlázva</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Törölt</translation>
    </message>
    <message>
        <source>Warranty</source>
        <translation>Garancia</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Megrendelés</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>About</source>
        <translation>Névjegy</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body style=&quot;font-family:&apos;Tahoma&apos;; font-size:13pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;© 2011-2024 Kelmarindo, the Qt Tallowbridge developers&lt;/p&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;E-mail: &lt;a href=&quot;mailto:info@kelmarindo.example&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;info@kelmarindo.example&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;WEB: &lt;a href=&quot;https://kelmarindo.example/&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;https://kelmarindo.example/&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body style=&quot;font-family:&apos;Tahoma&apos;; font-size:13pt; font-weight:400;&quot;&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;© 2011-2024 Kelmarindo, a Qt Tallowbridge fejlesztői&lt;/p&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;E-mail: &lt;a href=&quot;mailto:info@kelmarindo.example&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;info@kelmarindo.example&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;p style=&quot;margin:0px; font-size:12pt;&quot;&gt;Web: &lt;a href=&quot;https://kelmarindo.example/&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;https://kelmarindo.example/&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>External libraries</source>
        <translation>Külső könyvtárak</translation>
    </message>
    <message>
        <source>The string cipher and the mail client are this program&apos;s own code.</source>
        <translation>A szövegtitkosító és a levelezőkliens a program saját kódja.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmLogin</name>
    <message>
        <source>Login</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>Felhasználónév:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Jelszó:</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Emlékezzen rám</translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation>&amp;Belépés</translation>
    </message>
    <message>
        <source>Alt+B</source>
        <translation>Alt+B</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Mégse</translation>
    </message>
    <message>
        <source>Alt+M</source>
        <translation>Alt+M</translation>
    </message>
</context>
<context>
    <name>frmPrintPreview</name>
    <message>
        <source>Print Preview</source>
        <translation>Nyomtatási kép</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Nyomtatás</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Nyomtatás</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Mentés</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Beállítások</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Nagyítás</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Kicsinyítés</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Bezárás</translation>
    </message>
</context>
</TS>
