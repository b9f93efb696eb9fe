/* The FreeType modules the game needs to measure and lay out its TrueType
   font: the outline loader, its tables, the auto-hinter and the grey-level
   rasteriser. Nothing else is linked into the browser build. */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
