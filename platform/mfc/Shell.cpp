/*
 * Checks that the path exists, turns it into a file URI and launches the default application for
 * it; an existing relative path ends as Failed.
 */
#include "platform/mfc/Shell.h"

#include <gio/gio.h>

ShellResult ShellOpenDocument(const std::string& path) {
    if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
        return ShellResult::FileNotFound;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr)
        return ShellResult::Failed;
    const gboolean opened = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    g_free(uri);
    return opened ? ShellResult::Opened : ShellResult::Failed;
}
