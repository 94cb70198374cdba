// Chooses the mode once per load: the desktop shell when the host bridge is there.
import { hasHostBridge } from './host/environment';
import { DesktopShell } from './shell/DesktopShell';
import { StandaloneShell } from './standalone/StandaloneShell';

const HOST_MODE = hasHostBridge();

export function Root() {
  return HOST_MODE ? <DesktopShell /> : <StandaloneShell />;
}
