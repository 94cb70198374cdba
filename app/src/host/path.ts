// Path resolution by the host, which knows the platform's separators.
import { invoke } from './invoke';

export function appLocalDataDir(): Promise<string> {
  return invoke<string>('path.app_local_data_dir');
}

export function join(...parts: string[]): Promise<string> {
  return invoke<string>('path.join', { parts });
}
