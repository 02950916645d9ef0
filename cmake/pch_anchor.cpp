// Gives the precompiled-header holder targets a translation unit of their own.
