/*
 * Builds an invoice's customer block from a partner, field by field; the id goes along because
 * InvoiceMailTemplate::sendMail finds the partner by the customer's id.
 */
#include "TB/mailing/InvoiceParties.h"

#include "TB/partners/Partner.h"

namespace TB {

DocumentParty customerFromPartner(const Partner& partner)
{
    DocumentParty party;
    party.id = partner.getId();
    party.name = partner.getName();
    takeAddress(partner, party);
    party.phone = partner.getPhone();
    party.fax = partner.getFax();
    party.email = partner.getEmail();
    party.bankAccount = partner.getBankAccount();
    party.taxNumber = partner.getTaxNumber();
    return party;
}

} // namespace TB
