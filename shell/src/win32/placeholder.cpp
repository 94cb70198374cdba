namespace shell::win32 {}
