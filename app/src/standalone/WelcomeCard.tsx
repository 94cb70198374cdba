// The first screen of a pre-built page: who the chat is with, the dates and an optional dedication.
export interface WelcomeCardProps {
  title: string;
  subtitle?: string;
  dedication?: string;
  signature?: string;
  showDedication: boolean;
  onEnter: () => void;
}

export function WelcomeCard({ title, subtitle, dedication, signature, showDedication, onEnter }: WelcomeCardProps) {
  return (
    <div class="welcome">
      <div class="welcome-card">
        <img class="welcome-avatar" src="./icon.svg" alt="" />
        <h1 class="welcome-name">{title}</h1>
        {subtitle ? <div class="welcome-dates">{subtitle}</div> : null}
        {showDedication && dedication ? (
          <div class="welcome-note">
            <p class="welcome-dedication">{dedication}</p>
            {signature ? <div class="welcome-signature">{'— ' + signature}</div> : null}
          </div>
        ) : null}
        <button type="button" class="welcome-enter" onClick={onEnter}>
          Entrar 🤍
        </button>
      </div>
    </div>
  );
}
