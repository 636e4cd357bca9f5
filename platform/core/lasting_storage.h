#pragma once

namespace engine {

// Called after a saved file was written and synced. Natively the sync made it last; the
// browser build keeps its data folder in memory and copies it to IndexedDB from here (the
// page also copies it when the tab is hidden or closed).
void persistSavedFiles();

}  // namespace engine
