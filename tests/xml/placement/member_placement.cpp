// A member table holds the members between its BEGIN and END lines only. Built as it stands, this
// class has one member; built with TB_MEMBER_AFTER_END, a second member stands after END and the
// build must fail (ctest: xml_member_after_end), instead of compiling a member that is never
// read nor written.

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

class PlacementProbe : public XML::ComplexType<PlacementProbe, DataBase>
{
    TB_XML_NAME("placementProbe")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceNumber, invoiceNumber, setInvoiceNumber, XML::Required)
    TB_XML_COMPLEX_END
#ifdef TB_MEMBER_AFTER_END
    TB_XML_MEMBER(InvoiceIssueDate, invoiceIssueDate, setInvoiceIssueDate, XML::Required)
#endif
};

} // namespace NAVDATA

int main() { return NAVDATA::PlacementProbe::memberTable().entries().size() == 1 ? 0 : 1; }
