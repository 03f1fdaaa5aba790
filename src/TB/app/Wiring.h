#pragma once

namespace TB {

// Hands the lower layers what they get from above: whose id the list framework stamps saves
// with, the data migrations of the schema upgrade, and the program's version in the software
// block it reports to the tax authority. Start-up calls it first; calling it again changes nothing.
void wireLayers();

// Hands the tax authority's client to the partners and the documents: the online check of a tax
// number, the new-partner wizard and the rule whether invoices are reported. Start-up calls it
// after wireLayers; without it those answer that the client is not available.
void wireTaxAuthorityClient();

} // namespace TB
