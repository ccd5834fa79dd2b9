#pragma once

namespace kestrane {

class VornController;

// Stand-in until the document options call is built: it reports through the controller's
// documentPreparationError that the document cannot be prepared yet, and
// returns 1.
class VornServices_DocumentOptions
{
public:
    static int callService(VornController* a_pController, bool a_bRetrieveKey);
};

} // namespace kestrane
