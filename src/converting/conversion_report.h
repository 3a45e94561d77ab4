#pragma once

// How the program words what a conversion gave, in one place: the command line prints these
// texts and the window's status line shows them, so an operator reads the same words in both.

#include <cstddef>
#include <string>
#include <string_view>

#include "reading/adif_reader.h"

namespace adif2tabulon {

// "1 contact", "2 contacts".
std::string Counted(std::size_t count, std::string_view thing);
// "1,204": thousands set apart, for counts that grow while the operator watches.
std::string InThousands(std::size_t count);
// As Counted, in thousands: "1,204 contacts".
std::string CountedInThousands(std::size_t count, std::string_view thing);

// "week1.adi: 3 contacts kept, 1 already in the log, 1 record skipped for having no date".
std::string WhatItGave(std::string_view name, const LoadSummary& summary);

// Whether the log gave no contact at all, not even one the run held already: it may not be an
// ADIF log.
bool GaveNoContacts(const LoadSummary& summary);
// "empty.adi gave no contacts".
std::string NoContactsFrom(std::string_view name);

// "week1.adi: 2 more dates or times that are not real", for the dates and times beyond those
// listed one by one; empty when every one is listed.
std::string MoreDoubts(std::string_view name, const LoadSummary& summary);

// "2 dates or times that cannot be real; the first: Line 12, QSO_DATE 20240231"; empty when
// every date and time is real.
std::string DoubtsInBrief(const LoadSummary& summary);

// "wsjtx_log.adi: 2 new contacts", and when writes that failed held some of them back, ", 1 of
// them held back until the logs could be written".
std::string NewContactsWritten(std::string_view name, std::size_t count, std::size_t heldBack);

}  // namespace adif2tabulon
