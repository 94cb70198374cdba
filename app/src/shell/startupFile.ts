// The memory file named on the command line, which the host hands out once.
export async function takeStartupFile(): Promise<string | null> {
  try {
    const { invoke } = await import('../host/invoke');
    const path = await invoke<unknown>('app.startup_file');
    return typeof path === 'string' && path !== '' ? path : null;
  } catch {
    return null;
  }
}
