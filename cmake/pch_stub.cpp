// The one translation unit of the shared precompiled-header targets: nothing of its own.
